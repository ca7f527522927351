#pragma once
// Framework-wide names the game sets at start-up.
#include <string>

namespace pellum::common {

class GlobalDefine_C {
public:
    // Prefix of the class names Helper::CreateObjectByName builds;
    // the game flow sets "orvane.indiegame." when it is created.
    static inline std::string NameSpace = "pellum.common.";
    // The authoring-time asset folder; not read at run time.
    static inline std::string EditorAssetPath;
};

}  // namespace pellum::common
