// SPDX-License-Identifier: MIT
// Builds the page: the form rendered with the core's lists, the script bundled with the core
// (its wasm inlined), the styles and the font subset, into one HTML file; beside it the floor
// page of the measurements (the same document without the script).
//
//     node web/tools/build.mjs OUT_DIR   (after the wasm module, form.json and the font)
import { build } from "esbuild";
import { readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const web = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const root = resolve(web, "..");
const out = resolve(process.argv[2] ?? join(root, "build", "web"));
const coreModule = join(out, "wasm", "varnholt_core.mjs");
mkdirSync(out, { recursive: true });

const base64 = (path) => readFileSync(path).toString("base64");

// The pictures of the form (":/pictures/steel.jpg") as data addresses.
const form = JSON.parse(readFileSync(join(out, "form.json"), "utf8"));
const pictures = {};
const collect = (w) => {
  if (w.picture) {
    const file = join(root, "src", "app", "resources", w.picture.replace(/^:\//, ""));
    pictures[w.picture] = `data:image/jpeg;base64,${base64(file)}`;
  }
  for (const c of w.children ?? []) collect(c);
};
collect(form);

// The form's HTML, rendered in Node with the lists the core gives.
const prerenderFile = join(out, "prerender.mjs");
await build({
  entryPoints: [join(web, "src", "prerender.ts")],
  bundle: true,
  platform: "node",
  format: "esm",
  outfile: prerenderFile,
  logLevel: "warning",
});
const { prerender } = await import(pathToFileURL(prerenderFile).href);
const { default: createCore } = await import(pathToFileURL(coreModule).href);
const markup = prerender(form, await createCore(), pictures);

const script = await build({
  entryPoints: [join(web, "src", "main.ts")],
  bundle: true,
  format: "esm",
  target: "es2022",
  minify: true,
  write: false,
  alias: { "varnholt-core": coreModule },
  logLevel: "warning",
});
const js = script.outputFiles[0].text.replace(/<\/script/gi, "<\\/script");

const font = `@font-face{font-family:"Varnholt UI Sans";font-style:normal;font-weight:400;font-display:block;` +
  `src:url(data:font/woff2;base64,${base64(join(out, "VarnholtUiSans-Regular.woff2"))}) format("woff2")}`;
const styles = ["style.css", "linetab.css"].map((f) => readFileSync(join(web, "src", f), "utf8")).join("\n");
const css = font + styles.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s*\n\s*/g, "");

const icon = `data:image/svg+xml;base64,${base64(join(root, "data", "icons", "hicolor", "scalable", "apps", "io.github.varnholt.Varnholt.svg"))}`;
const manifest = {
  name: "Varnholt",
  short_name: "Varnholt",
  description: "给水管道水力计算",
  lang: "zh-CN",
  start_url: ".",
  display: "standalone",
  background_color: "#efefef",
  theme_color: "#2f4a6d",
  icons: [{ src: icon, sizes: "any", type: "image/svg+xml" }],
};
const manifestUrl = `data:application/manifest+json,${encodeURIComponent(JSON.stringify(manifest))}`;

const page = (body) =>
  `<!doctype html><html lang="zh-CN"><head><meta charset="utf-8">` +
  `<meta name="viewport" content="width=device-width, initial-scale=1">` +
  `<title>Varnholt</title><meta name="theme-color" content="#2f4a6d">` +
  `<link rel="icon" href="${icon}"><link rel="manifest" href="${manifestUrl}">` +
  `<style>${css}</style></head><body>${body}</body></html>`;

writeFileSync(join(out, "varnholt.html"), page(`${markup}<script type="module">${js}</script>`));
writeFileSync(join(out, "floor.html"), page(markup));
console.log(`web: ${join(out, "varnholt.html")}`);
