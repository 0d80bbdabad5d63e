// SPDX-License-Identifier: MIT
// The pictures and glyphs of the window, each read through the one decoder of its format.
// Qt's image reader, given only a file name, asks every image-format plugin of the machine
// whether it reads that format, loading each of them (SVG, GIF, ICO, ...) before it falls
// back on its own PNG reader; here the format is named and that search is off, so a start
// loads no image plugin for the PNG glyphs and only the JPEG one for the first picture.
//
// The pictures of the pages are decoded when their page is first shown, not when the window
// is built: each picture box of the form names its picture in the dynamic property
// "picture" (a resource path), and gets its pixmap the first time its page comes to front.
// Each button with a glyph names its PNG in the dynamic property "glyph"; its double-size
// image beside it ("name@2x.png") is decoded only for scaled screens.
#pragma once

#include <QStringList>

#include <functional>

class QIcon;
class QImage;
class QTabWidget;
class QWidget;

namespace varnholt {

// Registers the window's pictures and icons (once; any thread).
void registerWindowResources();

// The image of a PNG or JPEG file or resource (by its suffix) through that format's decoder
// alone; a null image when it cannot be read. A picture read ahead is taken from there.
QImage readPicture(const QString &path);

// Reads the pictures of the window's first paint (its glyphs, the program icon and the shown
// page's picture) on the calling thread, once the application object exists, for
// readPicture to take on the main thread. The paths not taken yet, for the tests.
void readPicturesAhead();
QStringList picturesReadAheadLeft();

// An icon holding the given PNG images, each at its own size.
QIcon pngIcon(const QStringList &paths);

// Gives each button of form its glyph at its own size, and form the program icon in its
// three sizes.
void setGlyphs(QWidget *form);

// Gives each button of form its glyph with the double-size image as well, each icon passed
// through fill first (which may add sizes drawn from those two).
void setDoubleSizeGlyphs(QWidget *form, const std::function<QIcon(const QIcon &)> &fill);

// Decodes the pictures of the page in front now and those of every other page of `pages`
// when it first comes to front.
void decodePicturesWhenShown(QTabWidget *pages);

} // namespace varnholt
