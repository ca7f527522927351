#pragma once
// Plain (non-component) classes created by full dotted name with
// constructor arguments: story executors built from their action's class
// name, states and records named in data. Component classes are created
// through the engine's TypeRegistry instead; the two registries are
// separate, and a class may be in both.
//
// Registration, at start-up from the module's Register...Types():
//
//   ClassRegistry::Instance()
//       .Register<Executor_Move, SMExecutor>("pellum.storymaker.Executor_Move")
//       .Constructor<SMAction*, SMTimeLine*>();
//
// Register<C, Bases...> names the classes a created object may be returned
// as (C itself always). Constructor<P...>() declares one constructor; a
// creation picks the constructor whose parameter types, decayed, equal the
// types held by the arguments, in order (a null pointer must be passed as
// a typed one: static_cast<SMAction*>(nullptr)). Registering again is
// harmless. Main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pellum::common {

struct ClassInfo {
    using Args = std::vector<std::any>;
    struct Ctor {
        std::vector<std::type_index> params;
        std::function<std::shared_ptr<void>(const Args&)> create;  // holds a C
    };

    std::string fullName;
    std::type_index type = typeid(void);
    std::vector<Ctor> constructors;
    // From a created C to the same object seen as one of its declared bases.
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>> views;

    // A new C from the constructor matching `args`; nullptr with `error` set
    // when none matches or the constructor throws.
    std::shared_ptr<void> Create(const Args& args, std::string* error) const;
    // `created` (a C made by Create) seen as a B; nullptr when B is not declared.
    template <class B>
    std::shared_ptr<B> As(const std::shared_ptr<void>& created) const {
        auto it = views.find(std::type_index(typeid(B)));
        if (it == views.end() || !created) return nullptr;
        return std::static_pointer_cast<B>(it->second(created));
    }
    template <class B>
    bool IsA() const { return views.count(std::type_index(typeid(B))) != 0; }
};

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class... P>
    ClassBuilder& Constructor() {
        std::vector<std::type_index> params{std::type_index(typeid(std::decay_t<P>))...};
        for (const auto& c : info_.constructors)
            if (c.params == params) return *this;
        ClassInfo::Ctor ctor;
        ctor.params = params;
        ctor.create = [](const ClassInfo::Args& args) {
            return Make<P...>(args, std::index_sequence_for<P...>{});
        };
        info_.constructors.push_back(std::move(ctor));
        return *this;
    }
    ClassInfo& Info() { return info_; }

private:
    template <class... P, size_t... I>
    static std::shared_ptr<void> Make(const ClassInfo::Args& args, std::index_sequence<I...>) {
        return std::make_shared<C>(std::any_cast<const std::decay_t<P>&>(args[I])...);
    }
    ClassInfo& info_;
};

class ClassRegistry {
public:
    static ClassRegistry& Instance();

    template <class C, class... Bases>
    ClassBuilder<C> Register(const std::string& fullName) {
        static_assert((std::is_base_of_v<Bases, C> && ...), "Register<C, Bases...>: every Base must be a base of C");
        ClassInfo& info = Add(fullName, typeid(C));
        AddView<C, C>(info);
        (AddView<C, Bases>(info), ...);
        return ClassBuilder<C>(info);
    }

    const ClassInfo* Find(std::string_view fullName) const;
    const ClassInfo* Find(std::type_index type) const;

private:
    template <class C, class B>
    static void AddView(ClassInfo& info) {
        info.views[std::type_index(typeid(B))] = [](const std::shared_ptr<void>& p) -> std::shared_ptr<void> {
            std::shared_ptr<C> c = std::static_pointer_cast<C>(p);
            return std::shared_ptr<B>(c, static_cast<B*>(c.get()));
        };
    }
    ClassInfo& Add(const std::string& fullName, std::type_index type);

    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

}  // namespace pellum::common
