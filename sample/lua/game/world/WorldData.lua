-- Written by sample/tools/make_world.py: the terrain's walking grid and its rocks.
return {
  width = 60, height = 60, originX = -30, originZ = -30,
  mask = "XQAAgAAABO5QAdxvSMrP2lz9fHRE19uM3xQ8Gc5ZJqQCfoK6w4OSqIkf372UgR5Vui3pE/Jh+y+MM5r6yzIBpR30Bti+qWMxUgkyDBj/I1n9uu4TIjCvq3CrGgDJeSL/u7QSYqn//h2U4g==",
  -- x, z of the lower corner, width, depth and height, in units
  rocks = {
    {4, 11, 3, 3, 5.0},
    {13, -12, 2, 3, 5.0},
    {-5, -15, 2, 2, 5.0},
    {15, -24, 4, 2, 2.5},
    {-22, -12, 2, 2, 3.5},
    {7, -24, 4, 2, 3.5},
    {21, -8, 3, 2, 5.0},
    {-6, -23, 2, 2, 3.5},
    {-23, 19, 2, 2, 2.5},
    {-21, 6, 3, 3, 3.5},
    {-24, -21, 3, 3, 2.5},
    {19, 11, 2, 3, 5.0},
    {-12, 22, 2, 3, 5.0},
    {-6, 0, 2, 2, 2.5},
  },
}
