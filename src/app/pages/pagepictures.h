// SPDX-License-Identifier: MIT
// The pictures of the pages are decoded when their page is first shown, not when the window
// is built: each picture box of the form names its picture in the dynamic property
// "picture" (a resource path), and gets its pixmap the first time its page comes to front.
#pragma once

class QTabWidget;

namespace varnholt {

// Decodes the pictures of the page in front now and those of every other page of `pages`
// when it first comes to front.
void decodePicturesWhenShown(QTabWidget *pages);

} // namespace varnholt
