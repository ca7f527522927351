/*
 * Defines the story enumerations and pairs each with an EnumInfo table that lists its members by
 * name, value and, except for the executor state, description text. The story reader turns names
 * into values and checks numbers through common::EnumFromName and common::FindEnumMember. A new
 * member therefore belongs in both the enumeration and its table.
 */
#pragma once
// The story enumerations, with the description texts the authoring tools
// show (SMTools::GetEnumDescription). Stored as their integer value, or
// read from the member name in story files ("loopType": "Restart").
#include "framework/EnumInfo.h"

#include <array>

namespace pellum::storymaker {

// SMExecutor::Update tells only Once apart: with Restart or Pingpong the executor stays Complete
// in the list until the story is torn down.
enum class SMLoopType : int { Once = 0, Restart = 1, Pingpong = 2 };
// Story files may give these members by name, so the spellings Postion and Roate are part of the
// file format and must stay as they are.
enum class SACameraFocusType : int { Target = 0, Postion = 1 };
enum class SACameraMoveType : int { Move = 0, Roate = 1, Zoom = 2 };
enum class SATalkLayout : int { Center = 0 };
// An executor begins at Ready, not at None; None marks one that has left the timeline or was
// cancelled.
enum class ExecutorState : int { None = 0, Ready = 1, Started = 2, Complete = 3 };
// When a story plays: at level begin, at level end, or in its trigger box.
enum class TriggerType : int { LevelBegin = 0, LevelEnd = 1, Position = 2 };

}  // namespace pellum::storymaker

namespace pellum::common {

template <>
struct EnumInfo<storymaker::SMLoopType> {
    // The array size has to follow the number of entries: too small does not compile, too large
    // leaves a blank entry at the end.
    static constexpr std::array<EnumMember<storymaker::SMLoopType>, 3> kMembers{{
        {"Once", storymaker::SMLoopType::Once, "单次"},
        {"Restart", storymaker::SMLoopType::Restart, "重复"},
        {"Pingpong", storymaker::SMLoopType::Pingpong, "来回"},
    }};
};
template <>
struct EnumInfo<storymaker::SACameraFocusType> {
    static constexpr std::array<EnumMember<storymaker::SACameraFocusType>, 2> kMembers{{
        {"Target", storymaker::SACameraFocusType::Target, "跟随目标"},
        {"Postion", storymaker::SACameraFocusType::Postion, "对准坐标"},
    }};
};
template <>
struct EnumInfo<storymaker::SACameraMoveType> {
    static constexpr std::array<EnumMember<storymaker::SACameraMoveType>, 3> kMembers{{
        {"Move", storymaker::SACameraMoveType::Move, "移动"},
        {"Roate", storymaker::SACameraMoveType::Roate, "旋转"},
        {"Zoom", storymaker::SACameraMoveType::Zoom, "缩放"},
    }};
};
template <>
struct EnumInfo<storymaker::SATalkLayout> {
    static constexpr std::array<EnumMember<storymaker::SATalkLayout>, 1> kMembers{{
        {"Center", storymaker::SATalkLayout::Center, "居中"},
    }};
};
template <>
struct EnumInfo<storymaker::ExecutorState> {
    // No description texts here: the state belongs to a running executor and is not a field of any
    // action record.
    static constexpr std::array<EnumMember<storymaker::ExecutorState>, 4> kMembers{{
        {"None", storymaker::ExecutorState::None},
        {"Ready", storymaker::ExecutorState::Ready},
        {"Started", storymaker::ExecutorState::Started},
        {"Complete", storymaker::ExecutorState::Complete},
    }};
};
template <>
struct EnumInfo<storymaker::TriggerType> {
    static constexpr std::array<EnumMember<storymaker::TriggerType>, 3> kMembers{{
        {"LevelBegin", storymaker::TriggerType::LevelBegin, "关卡开始"},
        {"LevelEnd", storymaker::TriggerType::LevelEnd, "关卡结束"},
        {"Position", storymaker::TriggerType::Position, "指定位置"},
    }};
};

}  // namespace pellum::common
