#pragma once
// The battle scene's renderers as screen quads: every enabled renderer (sprites, planes, text
// meshes, lines) on an active object is projected through each camera that sees its layer
// (cameras in ascending depth, none that draws to a texture), its corners turned into screen
// pixels. Within a camera quads sort by sorting layer, then sorting order (a SortingGroup above a
// renderer sorts its subtree as one block at the group's layer and order), then farther first,
// then the order the renderers were enabled.
//
// The frame's picture (ComposeFrame, what the window layer draws) is made camera by camera in
// ascending depth: each camera's world quads; in the turn of the interface camera (the camera
// tagged "UICamera"; without one, after every camera) the user interface's quads, except those
// whose object lies on a layer the interface camera does not see and a later camera does, which
// that later camera draws after its world quads (the blurred popups' "TopCamera" layer, the
// guide's "GuideUI"). After the turn of a camera with an enabled image effect the list marks an
// image pass (DrawList::imagePasses): what was drawn so far goes through that camera's effects
// before the later cameras draw over it.
//
// A view placed under a panel (a renderer below a canvas, moved into the canvas object's layer,
// and seen by the canvas's camera when it has one) is the panel's, not the cameras': the frame
// draws it among the interface's canvases where its sorting layer and order put it (a card view
// at its panel's root order plus one lies over the panel and under the windows above it),
// projected through the canvas's camera, or, under an overlay canvas, in screen pixels as the
// canvas's own graphics are.
#include "platform/render/DrawList.h"

namespace Platform {

class Camera;
class Renderer;

class WorldDrawList {
  public:
    // Refills `out` (cleared first) with the world quads of every camera.
    static void Build(DrawList& out);
    // The quads of one camera appended to `out`, sorted.
    static void BuildForCamera(const Camera& camera, DrawList& out);
    // `out` = the world quads, then the quads of `ui`.
    static void ComposeFrame(const DrawList& ui, DrawList& out);
};

}  // namespace Platform
