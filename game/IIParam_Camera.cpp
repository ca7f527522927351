/*
 * Turns a camera move into a sparse JSON table and back. SerializeTable adds to the base's table
 * just the fields that differ from their initial values, and ReadFields takes the same keys. The
 * defaults stand in the header's initialisers, in SerializeTable and in IsDefault, and have to
 * change together.
 */
#include "game/IIParam_Camera.h"

#include "game/detail/FieldReader.h"

namespace pellum::levelmaker {

using namespace detail;

engine::JsonObject IIParam_Camera::SerializeTable() const {
    engine::JsonObject t = InteractItemParam::SerializeTable();
    // Mode PathMove with delay 0.5 and the rest untouched adds two keys, cameraMode and delay. A
    // changed default would alter the meaning of stored text that leaves the key out.
    if (cameraMode != CameraMode::ZoomIn) WriteEnum(t, "cameraMode", cameraMode);
    if (delay != 0) t.Set("delay", delay);
    if (duration != 0) t.Set("duration", duration);
    if (fadeTime != 0) t.Set("fadeTime", fadeTime);
    if (revertTime != 0) t.Set("revertTime", revertTime);
    if (!IsZero(targetPos)) t.Set("targetPos", VectorToJson(targetPos));
    if (!IsZero(targetRot)) t.Set("targetRot", VectorToJson(targetRot));
    if (zoomDis != 0) t.Set("zoomDis", zoomDis);
    if (method != TweenMethod::Linear) WriteEnum(t, "method", method);
    return t;
}

bool IIParam_Camera::IsDefault() const {
    return cameraMode == CameraMode::ZoomIn && delay == 0 && duration == 0 && fadeTime == 0 && revertTime == 0 &&
           IsZero(targetPos) && IsZero(targetRot) && zoomDis == 0 && method == TweenMethod::Linear;
}

void IIParam_Camera::ReadFields(const engine::JsonObject& t) {
    ReadEnum(t, "cameraMode", cameraMode);
    ReadFloat(t, "delay", delay);
    ReadFloat(t, "duration", duration);
    ReadFloat(t, "fadeTime", fadeTime);
    ReadFloat(t, "revertTime", revertTime);
    ReadVector(t, "targetPos", targetPos);
    ReadVector(t, "targetRot", targetRot);
    ReadFloat(t, "zoomDis", zoomDis);
    ReadEnum(t, "method", method);
}

}  // namespace pellum::levelmaker
