// SPDX-License-Identifier: MIT
// The page's script: starts the core and attaches the window's behaviour to the form that the
// build rendered into the page.
import createCore from "varnholt-core";
import { startApp } from "./app";

void createCore().then((core) => {
  const app = startApp(document, core);
  const idle = window.requestIdleCallback ?? ((run: () => void) => window.setTimeout(run, 50));
  idle(() => app.warmUp());
  // For scenario scripts and the browser tests: the page and the core it runs on.
  Object.assign(window, { varnholt: { app, core } });
});
