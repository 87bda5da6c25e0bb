#pragma once
// The templates of the pieces the entity manager clones, authored in code.
//
// Units: each piece's own object works in the units of the container it is put in,
// which for the visitors' containers (world-space canvases at scale 1) are world
// units, so the default rises and offsets (0.5, 0.6) read as half a metre or so.
// What is drawn sits in a child scaled 0.01 and is laid out in canvas units, so a
// 40-unit font is 0.4 m tall and rasterises at a sensible pixel size.

#include "engine/core/Prefab.h"

namespace lumenhall {

// PopupTextCtrlUI: an amount of money on a dark pill under a UI group, that pops in, rises
// and fades (the money over a visitor; world-space container units).
engine::Prefab popupTextUITemplate();
// The same for shards, on a screen root in canvas units, staying a little longer (the
// shards a meteor brings).
engine::Prefab screenShardPopupTemplate();
// PopupTextCtrl: a label over a background plate on its own world-space canvas,
// turned to face the camera.
engine::Prefab popupTextTemplate();
// BubbleUICtrl: a round plate with one icon (the heart over a visitor).
engine::Prefab bubbleUITemplate();
// An effect: the meteor icon on a world-space canvas turned to face the camera,
// removing itself after a second.
engine::Prefab fxTemplate();

}  // namespace lumenhall
