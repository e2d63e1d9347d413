#include "bind/EngineTypes.h"

// Publication order: a base before the types derived from it. Each entry T is the function
// bind::publishT, defined in bind/T.cpp; a new engine type is a new file and one line here.
#define LH_ENGINE_TYPES(X) \
  X(Vector2)               \
  X(Vector3)               \
  X(Vector4)               \
  X(Quaternion)            \
  X(Color)                 \
  X(Rect)                  \
  X(Ray)                   \
  X(Bounds)                \
  X(ValueArrays)           \
  X(IntList)               \
  X(Object)                \
  X(GameObject)            \
  X(Component)             \
  X(Transform)             \
  X(Routines)              \
  X(SystemEnums)           \
  X(Time)                  \
  X(Application)           \
  X(Screen)                \
  X(Camera)                \
  X(LayerMask)             \
  X(Texture)               \
  X(Sprite)                \
  X(Shader)                \
  X(Material)              \
  X(GraphicsCommands)      \
  X(Renderer)              \
  X(SpriteRenderer)        \
  X(LineRenderer)          \
  X(TrailRenderer)         \
  X(ParticleSystem)        \
  X(Projector)             \
  X(Collider)              \
  X(Collider2D)            \
  X(Physics)               \
  X(Physics2D)             \
  X(Audio)                 \
  X(Input)                 \
  X(RectTransform)         \
  X(Canvas)                \
  X(Graphics)              \
  X(Layout)                \
  X(EventSystem)           \
  X(Widgets)               \
  X(Tweening)              \
  X(Gestures)              \
  X(BehaviorTree)          \
  X(ArabicShaper)

namespace bind {
#define LH_DECLARE(T) void publish##T(script::Runtime& rt);
LH_ENGINE_TYPES(LH_DECLARE)
#undef LH_DECLARE
}  // namespace bind

void publishEngineTypes(script::Runtime& rt) {
#define LH_CALL(T) bind::publish##T(rt);
  LH_ENGINE_TYPES(LH_CALL)
#undef LH_CALL
}
