// SPDX-License-Identifier: MIT
declare module "varnholt-core" {
  import type { CoreFactory } from "./core";
  const createCore: CoreFactory;
  export default createCore;
}
