/*
 * Turns an action class name into its executor's name by string editing alone, and lists the
 * registered action classes in Index order for the authoring side.
 */
#include "storymaker/SMTools.h"

#include <algorithm>

namespace pellum::storymaker {

std::string SMTools::ExecutorClassName(const std::string& actionClassFullName) {
    const size_t dot = actionClassFullName.rfind('.');
    const std::string ns = dot == std::string::npos ? std::string() : actionClassFullName.substr(0, dot);
    std::string cls = dot == std::string::npos ? actionClassFullName : actionClassFullName.substr(dot + 1);
    // The search starts again from the front after each cut, so an "SA" that a cut creates goes
    // too: "SSAAMove" becomes "SAMove", then "Move".
    for (size_t p; (p = cls.find("SA")) != std::string::npos;) cls.erase(p, 2);
    return ns + ".Executor_" + cls;
}

std::vector<std::pair<std::string, SMClassAttribute>> SMTools::GetSMClassDict() {
    std::vector<SMClassAttribute> attrs;
    for (const SMActionClass& c : ActionClasses()) {
        SMClassAttribute a = c.attribute;
        a.ClassType = c.fullName;
        attrs.push_back(a);
    }
    // A stable sort keeps classes with the same Index in registry order.
    std::stable_sort(attrs.begin(), attrs.end(),
                     [](const SMClassAttribute& a, const SMClassAttribute& b) { return a.Index < b.Index; });
    std::vector<std::pair<std::string, SMClassAttribute>> out;
    for (const SMClassAttribute& a : attrs) out.emplace_back(a.Description, a);
    return out;
}

}  // namespace pellum::storymaker
