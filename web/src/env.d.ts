// SPDX-License-Identifier: MIT
// The core's module, built by emscripten into the build folder and bundled by alias.
declare module "varnholt-core" {
  const createCore: import("./core").CoreFactory;
  export default createCore;
}
