// The pixel ratio the game's canvas is drawn at. SDL sizes the canvas's backing store from
// emscripten_get_device_pixel_ratio (its CSS size times this); the page decides the ratio
// through Module.tenfoldPixelRatio (pre.js), so the drawing may use fewer pixels than the
// screen has when drawing every one of them costs the device too much.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__proxy: "sync",
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    const device = (typeof devicePixelRatio === "number" && devicePixelRatio) || 1.0;
    return typeof Module.tenfoldPixelRatio === "function" ? Module.tenfoldPixelRatio(device) : device;
  },
});
