#pragma once
// SMTools: the lookup by class name that connects story actions to their
// executors, and the description helpers of the authoring tools.
#include "storymaker/SMAction.h"

#include "framework/EnumInfo.h"
#include "framework/Helper.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellum::storymaker {

class SMTools {
public:
    // The class of that full dotted name from the class registry, made with
    // the constructor matching `param`; nullptr when there is none. A
    // failure while creating, or a class that is not a T, is logged.
    template <class T>
    static std::shared_ptr<T> CreateObjectByFullName(const std::string& classFullName,
                                                     const std::vector<std::any>& param) {
        return common::Helper::CreateObjectByFullName<T>(classFullName, param);
    }

    // The executor class of an action class: its namespace, ".Executor_"
    // and its name with every "SA" removed ("pellum.storymaker.SAMove" ->
    // "pellum.storymaker.Executor_Move").
    static std::string ExecutorClassName(const std::string& actionClassFullName);

    template <common::DescribedEnum E>
    static std::string GetEnumDescription(E value) {
        const common::EnumMember<E>* m = common::FindEnumMember(value);
        return m && m->description ? std::string(m->description) : std::string();
    }
    template <common::DescribedEnum E>
    static std::vector<std::optional<std::string>> GetEnumDescriptions() {
        return common::EnumDescriptions<E>();
    }

    // Every action class's registration, with ClassType set, ordered by
    // Index, keyed by Description. (The game itself does not use it.)
    static std::vector<std::pair<std::string, SMClassAttribute>> GetSMClassDict();
};

}  // namespace pellum::storymaker
