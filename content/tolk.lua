-- The runtime's start script. It defines what the host relies on before any game script runs:
--
--   Value types (each table is also the metatable of its values; fields in brackets):
--     Vector2 [x y]  Vector3 [x y z]  Vector4 [x y z w]   2-, 3- and 4-component vectors
--     Quaternion [x y z w]   rotation; Euler angles in degrees, applied Z, then X, then Y,
--                            read back in [0, 360); left-handed, Y up, +Z forward, and a
--                            positive pitch (about X) looks down
--     Color [r g b a]        colour, channels 0..1
--     Ray [origin direction]            a half line; direction is kept unit length
--     Bounds [center extents]           an axis-aligned box by centre and half size
--     RaycastHit [point normal distance]  what a ray cast hit
--     Touch [fingerId position deltaPosition phase tapCount]  one finger on the screen
--   Beats: UpdateBeat, LateUpdateBeat, FixedUpdateBeat, each with Add(fn, self) and
--     Remove(fn, self); handlers run in the order added, and a handler may add or remove
--     handlers while the beat runs (the change takes effect at the next run).
--   Routines (Lua coroutines the beats resume):
--     StartRoutine(fn, ...)  runs fn as a routine at once, returns it
--     WaitSeconds(s)         inside a routine: resume once s seconds of scaled time passed
--     WaitFixedStep()        resume at the next fixed step
--     WaitFrameEnd()         resume late in the frame
--     YieldValue(v)          resume at the next frame's update; v is handed to the resumer
--     StopRoutine(r)         the routine is never resumed again
--     tolk.StopAllRoutines() every routine is forgotten (the host's owner of them has gone)
--   tolk.Update(dt, unscaledDt), tolk.LateUpdate(), tolk.FixedUpdate(fixedDt): the entries
--     the host calls each frame.

require "tolk.vectors"
require "tolk.quaternion"
require "tolk.shapes"
require "tolk.beats"
