#pragma once
// Walks the content and lists every name the code asks for that the
// content lacks, and every dangling reference inside the content:
//  - every item type of the level format has its controller class
//    registered and, where the content has item templates, its
//    "Interact/<type>" template;
//  - each scene and template parses, names registered component types and
//    declared fields, and its {"template"} and {"ref"} targets exist;
//  - each name in required-names.json (the names the game's code loads:
//    screens, templates, clips, scenes, package files, localisation keys)
//    exists in the content;
//  - every localisation key a label of a scene or template shows ("#...")
//    is in every language file required-names.json lists;
//  - each story asset (a resource with an "actionList") reads without a
//    complaint, its models, clips, particle systems and sounds exist, and
//    its talk keys are in every language.
#include <string>
#include <vector>

namespace contentcheck {

struct Problem {
    std::string file;
    std::string what;
};

std::vector<Problem> CheckContent(const std::string& contentRoot);

}  // namespace contentcheck
