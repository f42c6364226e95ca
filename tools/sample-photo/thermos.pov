// A sample product shot: a brushed-steel vacuum flask with a red lacquered
// body and a black cap. Render with render.sh.
#version 3.7;
#include "colors.inc"
#include "finish.inc"

#include "studio.inc"

camera {
  location <0, 7.5, -21>
  look_at <0.3, 4.2, 0>
  angle 36
}

#declare Lacquer = texture {
  pigment { color rgb <0.62, 0.07, 0.08> }
  finish { diffuse 0.7 specular 0.7 roughness 0.003 reflection { 0.03, 0.15 fresnel on } conserve_energy ambient 0 }
}
#declare Steel = texture {
  pigment { color rgb <0.78, 0.79, 0.80> }
  normal { bumps 0.04 scale <0.02, 2, 0.02> }
  finish { diffuse 0.35 specular 0.8 roughness 0.01 metallic reflection { 0.35 metallic } ambient 0 }
}
#declare Cap = texture {
  pigment { color rgb <0.06, 0.06, 0.07> }
  finish { diffuse 0.6 specular 0.3 roughness 0.02 ambient 0 }
}

#declare Flask = union {
  // The body, rounded into its shoulder.
  cylinder { <0, 0.25, 0>, <0, 6.4, 0>, 1.45 texture { Lacquer } }
  torus { 1.2, 0.25 translate <0, 0.25, 0> texture { Lacquer } }
  cylinder { <0, 0, 0>, <0, 0.25, 0>, 1.2 texture { Lacquer } }
  intersection {
    sphere { <0, 6.4, 0>, 1.45 scale <1, 0.55, 1> translate <0, 2.88, 0> }
    plane { -y, -6.4 }
    texture { Lacquer }
  }
  // The steel neck and the cap above it.
  cylinder { <0, 6.9, 0>, <0, 7.4, 0>, 0.95 texture { Steel } }
  cylinder { <0, 7.4, 0>, <0, 8.6, 0>, 1.0 texture { Cap } }
  torus { 0.9, 0.1 translate <0, 8.6, 0> texture { Cap } }
  cylinder { <0, 8.6, 0>, <0, 8.7, 0>, 0.9 texture { Cap } }
  // A steel band at the foot.
  cylinder { <0, 0.35, 0>, <0, 0.75, 0>, 1.47 texture { Steel } }
}

object { Flask rotate <0, -20, 0> translate <0.3, 0, 0> }
