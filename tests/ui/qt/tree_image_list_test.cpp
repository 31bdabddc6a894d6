/*
 * Checks the tree's image list: every key gives a 16-pixel picture and unknown keys give nothing.
 * Each shipped picture must differ from all the others, have a transparent corner and have more
 * than 30 opaque pixels, and no opaque pixel may keep the grey mask colour.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "tree/image_keys.h"
#include "ui/qt/image_list.h"
#include "tree_qt_application.h"

namespace lumaveil::testing {
namespace {

TEST(ImageList, EveryPictureIsSixteenPixelsAndAnUnknownKeyHasNone) {
  EnsureApplication();
  const qt::ImageList list = qt::CreateMainImageList();
  for (const std::string_view name : tree::kImageListKeys) {
    const QString key = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // Device-independent size is compared, so a high-dpi pixmap still counts as 16 by 16.
    EXPECT_EQ(list.Icon(key).pixmap(16, 16).deviceIndependentSize().toSize(), QSize(16, 16))
        << key.toStdString();
  }
  EXPECT_TRUE(list.Icon("nosuchpicture").isNull());
}

TEST(ImageList, ShippedPicturesAreDistinctAndTheMaskColourShowsThrough) {
  EnsureApplication();
  std::vector<QImage> seen;
  for (const std::string_view name : tree::kImageListKeys) {
    const QString key = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const QImage image = qt::ShippedPicture(key).toImage();
    ASSERT_EQ(image.size(), QSize(16, 16)) << key.toStdString();
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const QColor c = image.pixelColor(x, y);
        opaque += c.alpha() != 0;
        // The grey 192,192,192 is the mask colour: any pixel left that colour must be fully
        // transparent.
        EXPECT_TRUE(c.alpha() == 0 || c.rgb() != qRgb(192, 192, 192)) << key.toStdString();
      }
    }
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << key.toStdString();
    EXPECT_GT(opaque, 30) << key.toStdString();
    // Each picture is compared with all the earlier ones, so every pair of keys is checked once.
    for (const QImage& other : seen) EXPECT_NE(image, other) << key.toStdString();
    seen.push_back(image);
  }
  EXPECT_TRUE(qt::ShippedPicture("nosuchpicture").isNull());
}

}  // namespace
}  // namespace lumaveil::testing
