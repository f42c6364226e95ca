// A sample product shot: a celadon rice bowl with a white rim on a linen
// mat. Render with render.sh.
#version 3.7;
#include "colors.inc"
#include "finish.inc"

#include "studio.inc"

camera {
  location <0, 9, -17>
  look_at <0.3, 1.4, 0>
  angle 33
}

#declare Celadon = material {
  texture {
    pigment { gradient y color_map {
      [0.00 color rgb <0.47, 0.62, 0.55>]
      [0.88 color rgb <0.58, 0.72, 0.64>]
      [0.92 color rgb <0.95, 0.94, 0.90>]
      [1.00 color rgb <0.95, 0.94, 0.90>] } scale 2.9 }
    finish { diffuse 0.75 specular 0.6 roughness 0.004 reflection { 0.04, 0.12 fresnel on } conserve_energy ambient 0 }
  }
  interior { ior 1.5 }
}

#declare Bowl = union {
  difference {
    sphere { <0, 3.2, 0>, 3.2 }
    sphere { <0, 3.45, 0>, 3.0 }
    plane { -y, -2.9 }
    plane { y, 0.35 }
  }
  cylinder { <0, 0, 0>, <0, 0.4, 0>, 1.35 }
  material { Celadon }
}

object { Bowl translate <0.3, 0, 0> }

// A linen mat under it.
box {
  <-3.8, 0, -3.2>, <4.4, 0.06, 3.2>
  pigment { color rgb <0.80, 0.74, 0.64> }
  normal { crackle 0.05 scale 0.05 }
  finish { diffuse 0.85 ambient 0 }
}
