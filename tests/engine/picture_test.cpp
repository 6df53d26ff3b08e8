// Pictures: read from \pict groups (hex or \bin data, in \shppict and in shapes), sized,
// scaled and cropped, placed on their line, painted, and embedded in our PDF.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>

#include "paint/page_painter.h"
#include "pdf/pdf_images.h"
#include "quillo_engine/engine.h"
#include "rtf/picture_reader.h"
#include "rtf/rtf_reader.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

// Opaque red and blue in ARGB form, compared pixel for pixel below.
constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A picture of two colours: the top half (or the left half, `sideBySide`) red, the rest blue.
QImage twoColours(int width, int height, bool sideBySide = false,
                  QImage::Format format = QImage::Format_RGB32) {
  // For example, a 10 x 6 picture has rows 0 to 2 red and rows 3 to 5 blue; side by side, columns
  // 0 to 4 are red.
  QImage image(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, (sideBySide ? x < width / 2 : y < height / 2) ? kRed : kBlue);
  return image;
}

std::string encoded(const QImage& image, const char* format) {
  // Encodes into memory at quality 100. JPEG is still lossy, which is why the PDF checks compare
  // colours with a tolerance.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 100);
  return bytes.toStdString();
}

// Hex digits as RTF writers put them: lines of 64 digits.
std::string hex(std::string_view bytes) {
  // Each line of 32 bytes (64 digits) is preceded by "\r\n", so the output opens with a line
  // break. An empty input gives an empty string.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) out += "\r\n";
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string pict(std::string_view words, std::string_view data) {
  // Control words, a space to end the last one, then the hex data, all in one \pict group.
  return "{\\pict" + std::string(words) + " " + hex(data) + "}";
}

const std::string& redBluePng() {
  // Encoded once per process, so that tests can compare a picture's stored bytes with these byte
  // for byte.
  static const std::string png = encoded(twoColours(10, 6), "PNG");
  return png;
}

// The pictures of a document's body, in order.
std::vector<const InlinePicture*> pictures(const Document& doc) {
  // Only top-level paragraphs are searched; pictures inside other kinds of block are not
  // collected.
  std::vector<const InlinePicture*> out;
  for (const Block& block : doc.body)
    if (block.paragraph)
      for (const Run& run : block.paragraph->runs)
        if (run.picture) out.push_back(run.picture.get());
  return out;
}

// The rows of `pdfimages -list` for a PDF, its two heading lines left out.
void listImages(const QString& pdf, QStringList& rows) {
  // Returns through `rows` so that ASSERT may be used here. Callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE so that a failure stops them too. The two heading lines are dropped
  // with mid(2).
  QProcess list;
  list.start("pdfimages", {"-list", pdf});
  ASSERT_TRUE(list.waitForFinished(60000));
  rows = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
}

// The box a picture should get in twips, whether its image data is kept for drawing, and its crops
// as fractions of the uncropped size.
struct SizeCase {
  const char* name;
  std::string group;
  int width, height;
  bool drawn;
  float cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
};

class PictureSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, BoxFollowsGoalScaleAndCrop) {
  const SizeCase& c = GetParam();
  // The picture sits between the letters "a" and "b", so the reader must keep both text runs
  // around it.
  const Document doc = readRtf(test::document("a" + c.group + "b\\par "));
  const std::vector<const InlinePicture*> found = pictures(doc);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->width, c.width);
  EXPECT_EQ(found[0]->height, c.height);
  EXPECT_EQ(found[0]->data != nullptr, c.drawn);
  EXPECT_FLOAT_EQ(found[0]->cropLeft, c.cropLeft);
  EXPECT_FLOAT_EQ(found[0]->cropTop, c.cropTop);
  EXPECT_FLOAT_EQ(found[0]->cropRight, c.cropRight);
  EXPECT_FLOAT_EQ(found[0]->cropBottom, c.cropBottom);
  if (c.drawn) {
    // The pixel size comes from the PNG itself, not from \picw or the goals.
    EXPECT_EQ(found[0]->data->pixelWidth, 10);
    EXPECT_EQ(found[0]->data->pixelHeight, 6);
    EXPECT_EQ(found[0]->data->bytes, redBluePng());
  }
  ASSERT_EQ(doc.body.size(), 1u);
  const std::vector<engine::Run>& runs = doc.body[0].paragraph->runs;
  EXPECT_EQ(runs.front().text, "a");  // the text around the picture stays
  EXPECT_EQ(runs.back().text, "b");
}

// The data for the metafile and bitmap cases; those cases expect a box but no data kept for
// drawing.
const std::string kWmfData = std::string("\x01\x00\x09\x00\x00\x03", 6);

// Worked sizes: 1500 x 50 % = 750 and 900 x 200 % = 1800. Pixels count 15 twips each at 96 dpi: 40
// px is 600, and a 10 x 6 image is 150 x 90. Crops of 300 and 150 leave 1050, and 200 % makes that
// 2100; 900 - 90 = 810. The crop fractions are 300/1500, 90/900 and 150/1500. A shape's box of
// 2000 x 1000 wins over the goal. A metafile extent of 2540 hundredths of a millimetre is one
// inch, or 1440 twips.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureSizeTest,
    testing::Values(
        SizeCase{"goal", pict("\\pngblip\\picw10\\pich6\\picwgoal1500\\pichgoal900", redBluePng()), 1500, 900,
                 true},
        SizeCase{"scaled",
                 pict("\\pngblip\\picwgoal1500\\pichgoal900\\picscalex50\\picscaley200", redBluePng()), 750,
                 1800, true},
        SizeCase{"pixels at 96 dpi", pict("\\pngblip\\picw40\\pich20", redBluePng()), 600, 300, true},
        SizeCase{"size of the image", pict("\\pngblip", redBluePng()), 150, 90, true},
        SizeCase{"cropped",
                 pict("\\pngblip\\picwgoal1500\\pichgoal900\\piccropl300\\piccropr150\\piccropt90"
                      "\\picscalex200",
                      redBluePng()),
                 2100, 810, true, 0.2f, 0.1f, 0.1f, 0},
        SizeCase{"shppict",
                 "{\\*\\shppict" + pict("\\pngblip\\picwgoal1500\\pichgoal900", redBluePng()) +
                     "}{\\nonshppict" + pict("\\wmetafile8\\picwgoal3000\\pichgoal3000", kWmfData) + "}",
                 1500, 900, true},
        SizeCase{"binary data",
                 "{\\pict\\pngblip\\picwgoal1500\\pichgoal900\\bin" + std::to_string(redBluePng().size()) +
                     " " + redBluePng() + "}",
                 1500, 900, true},
        SizeCase{
            "shape",
            "{\\shp{\\*\\shpinst\\shpleft100\\shptop0\\shpright2100\\shpbottom1000{\\sp{\\sn fFlipH}{\\sv 0}}"
            "{\\sp{\\sn pib}{\\sv " +
                pict("\\pngblip\\picwgoal1500\\pichgoal900", redBluePng()) + "}}}{\\shprslt" +
                pict("\\wmetafile8\\picwgoal300\\pichgoal300", kWmfData) + "}}",
            2000, 1000, true},
        SizeCase{"object result",
                 "{\\object\\objemb{\\*\\objclass Paint}\\objw2000\\objh1000{\\objdata 0102}{\\result "
                 "{\\*\\shppict" +
                     pict("\\pngblip\\picwgoal1500\\pichgoal900", redBluePng()) + "}{\\nonshppict" +
                     pict("\\wmetafile8\\picwgoal3000\\pichgoal3000", kWmfData) + "}}}",
                 1500, 900, true},
        SizeCase{"metafile goal",
                 pict("\\wmetafile8\\picw2540\\pich1270\\picwgoal1200\\pichgoal600", kWmfData), 1200, 600,
                 false},
        SizeCase{"metafile extent", pict("\\wmetafile8\\picw2540\\pich1270", kWmfData), 1440, 720, false},
        SizeCase{"enhanced metafile", pict("\\emfblip\\picwgoal700\\pichgoal500", kWmfData), 700, 500, false},
        SizeCase{"device-independent bitmap", pict("\\dibitmap0\\picw20\\pich10", kWmfData), 300, 150, false},
        SizeCase{"broken data", pict("\\pngblip\\picwgoal1500\\pichgoal900", "not a picture"), 1500, 900,
                 false}),
    [](const testing::TestParamInfo<SizeCase>& param) {
      // Case names become test names, with anything but letters and digits turned into '_'.
      std::string name;
      for (const char c : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Red where the picture's top half is, blue below, white beside it.
TEST(PictureLayoutTest, SitsOnTheBaselineAndAdvancesThePen) {
  // The same goal size for both, so only the picture kind differs.
  const std::string png = pict("\\pngblip\\picwgoal1500\\pichgoal900", redBluePng());
  const std::string wmf = pict("\\wmetafile8\\picwgoal1500\\pichgoal900", kWmfData);
  test::Laid laid, metafile;
  test::layOut(test::document("ab" + png + "cd\\par "), laid);
  test::layOut(test::document("ab" + wmf + "cd\\par "), metafile);
  ASSERT_EQ(laid.pages.size(), 1u);
  const Fragment& page = laid.pages[0].content;
  ASSERT_EQ(page.images.size(), 1u);
  const ImageItem& image = page.images[0];
  const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(image.width, 1500);
  EXPECT_EQ(image.height, 900);
  // The picture's bottom rests on the baseline, and its height sets where the line sits.
  EXPECT_FLOAT_EQ(image.y + image.height, lines[0].y);  // its bottom on the baseline
  EXPECT_FLOAT_EQ(image.y, 1000);                       // it raised the line to its top
  EXPECT_GT(image.x, 1000 + 100);                       // after "ab"
  // A metafile leaves an empty box of the same size: the text after it does not move.
  EXPECT_TRUE(metafile.pages[0].content.images.empty());
  const std::vector<test::DrawnLine> metafileLines = test::drawnLines(metafile, 0);
  ASSERT_EQ(metafileLines.size(), 1u);
  // The empty metafile box takes the same room, so the line's right edge and baseline match the
  // PNG's.
  EXPECT_FLOAT_EQ(metafileLines[0].right, lines[0].right);
  EXPECT_FLOAT_EQ(metafileLines[0].y, lines[0].y);

  // Painted: 10000 twips on 1000 pixels.
  RenderedDocument doc(test::document("ab" + png + "cd\\par "));
  // At 10 twips per pixel the picture is 150 x 90 pixels. Pixel row 20 lies in the red upper half
  // (rows 0 to 44), row 70 in the blue lower half, 5 above it is white, and column 160 is past its
  // right edge.
  QImage pixels(1000, 1000, QImage::Format_RGB32);
  pixels.fill(Qt::white);
  QPainter painter(&pixels);
  doc.paintPage(painter, 0, QRectF(0, 0, 1000, 1000));
  painter.end();
  const int left = static_cast<int>(image.x / 10), top = static_cast<int>(image.y / 10);
  EXPECT_EQ(pixels.pixel(left + 75, top + 20), kRed);
  EXPECT_EQ(pixels.pixel(left + 75, top + 70), kBlue);
  EXPECT_EQ(pixels.pixel(left + 75, top - 5), 0xFFFFFFFF);
  EXPECT_EQ(pixels.pixel(left + 160, top + 20), 0xFFFFFFFF);
}

// A shape floats: at its place from the column (or the paper's edge) and the paragraph's
// top (or the page's), taking no room on the line. The short line beside it keeps its text
// where it was, whatever the wrap.
TEST(PictureLayoutTest, AShapeFloatsFromWhatItsPlaceIsMeasuredFrom) {
  const std::string png = pict("\\pngblip\\picwgoal1500\\pichgoal900", redBluePng());
  // The box from \shpleft to \shpright and \shptop to \shpbottom is 1000 x 500, and this size wins
  // over the picture's goal of 1500 x 900.
  const auto shape = [&](std::string_view words) {
    return "{\\shp{\\*\\shpinst\\shpleft2000\\shptop300\\shpright3000\\shpbottom800" + std::string(words) +
           "{\\sp{\\sn pib}{\\sv " + png + "}}}}";
  };
  struct Case {
    const char* name;
    std::string words;
    float x;
    // Worked x: measured from the column the shape sits at 3000, 1000 to the right of the
    // paper-relative case at 2000. In "by properties", posrelh and posrelv set to 2 take the place
    // of the ignored \shpbx and \shpby words and give the column and the paragraph.
    bool fromPage;  // else from the paragraph's top
  } cases[] = {{"column", "\\shpbxcolumn\\shpbypara\\shpwr3", 3000, false},
               {"paper", "\\shpbxpage\\shpbypara\\shpwr3", 2000, false},
               {"by properties",
                "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3{\\sp{\\sn posrelh}{\\sv 2}}"
                "{\\sp{\\sn posrelv}{\\sv 2}}",
                3000, false},
               {"square wrap", "\\shpbxcolumn\\shpbypara\\shpwr2", 3000, false},
               {"from the page", "\\shpbxcolumn\\shpbypage\\shpwr3", 3000, true}};
  test::Laid plain;
  // The same text with no shape gives the positions every case must keep.
  test::layOut(test::document("first\\par ab cd\\par "), plain);
  const std::vector<test::DrawnLine> plainLines = test::drawnLines(plain, 0);
  for (const Case& c : cases) {
    test::Laid laid;
    test::layOut(test::document("first\\par ab" + shape(c.words) + " cd\\par "), laid);
    const std::vector<ImageItem>& images = laid.pages.at(0).content.images;
    ASSERT_EQ(images.size(), 1u) << c.name;
    EXPECT_EQ(images[0].width, 1000) << c.name;
    EXPECT_EQ(images[0].height, 500) << c.name;
    const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(images[0].x, c.x) << c.name;
    // From the paragraph, y is 1000 plus the pitch of the first line, which puts the second
    // paragraph's top there, plus \shptop 300. From the page, y is 300.
    EXPECT_FLOAT_EQ(images[0].y, c.fromPage ? 300 : 1000 + (plainLines[1].y - plainLines[0].y) + 300)
        << c.name;
    EXPECT_FLOAT_EQ(lines[1].y, plainLines[1].y) << c.name;          // the line is not raised
    EXPECT_FLOAT_EQ(lines[1].right, plainLines[1].right) << c.name;  // and its text not moved
  }
}

TEST(PictureLayoutTest, IsAWordOfItsOwnForLineBreaking) {
  // 8000 twips of text column: the second picture no longer fits beside the first.
  const std::string png = pict("\\pngblip\\picwgoal5000\\pichgoal300", redBluePng());
  test::Laid laid;
  test::layOut(test::document("x" + png + png + "y\\par "), laid);
  const std::vector<ImageItem>& images = laid.pages.at(0).content.images;
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[1].x, 1000);
  EXPECT_GT(images[1].y, images[0].y);
}

TEST(PictureLayoutTest, DrawnInTableCellsHeadersAndFooters) {
  const std::string png = pict("\\pngblip\\picwgoal600\\pichgoal300", redBluePng());
  test::Laid laid;
  // Page 1 draws the header's, the footer's and the cell's pictures. After \page, page 2 draws
  // only the header's and the footer's.
  test::layOut(test::document("{\\header " + png + "\\par}{\\footer " + png +
                              "\\par}\\trowd\\cellx3000\\cellx6000"
                              "\\intbl a\\cell\\intbl " +
                              png + "\\cell\\row\\pard\\page b\\par "),
               laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_EQ(laid.pages[0].content.images.size(), 3u);
  EXPECT_EQ(laid.pages[1].content.images.size(), 2u);
  const std::vector<ImageItem>& images = laid.pages[0].content.images;
  EXPECT_EQ(
      std::count_if(images.begin(), images.end(), [](const ImageItem& image) { return image.x >= 4000; }),
      1);  // the one in the second cell
}

TEST(PictureLimitTest, ALargePictureIsLeftOutWithANoteAndTheTextStays) {
  // One byte over the limit, passed as \bin data so that no hex decoding is involved.
  const std::string big(kMaxPictureBytes + 1, '\x7f');
  const std::string rtf = test::document("before {\\pict\\pngblip\\picwgoal1500\\pichgoal900\\bin" +
                                         std::to_string(big.size()) + " " + big + "} after\\par ");
  const Document doc = readRtf(rtf);
  const std::vector<const InlinePicture*> found = pictures(doc);
  ASSERT_EQ(found.size(), 1u);
  // The picture keeps its box but no data, and the document gets a single note that names the
  // limit.
  EXPECT_EQ(found[0]->data, nullptr);
  EXPECT_EQ(found[0]->width, 1500);
  ASSERT_EQ(doc.notes.size(), 1u);
  EXPECT_NE(doc.notes[0].find("32 MiB"), std::string::npos) << doc.notes[0];

  // quillo-render tells why on stderr and still writes the text.
  QTemporaryDir dir;
  const QString input = dir.filePath("big.rtf"), output = dir.filePath("big.pdf");
  std::ofstream(input.toStdString(), std::ios::binary) << rtf;
  QProcess render;
  // QUILLO_RENDER is the renderer program's path. Standard error must hold exactly the note,
  // prefixed, and the text on either side must still reach the PDF.
  render.start(QUILLO_RENDER, {input, "--pdf", output});
  ASSERT_TRUE(render.waitForFinished(60000));
  EXPECT_EQ(render.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(render.readAllStandardError()).trimmed().toStdString(),
            "quillo-render: " + doc.notes[0]);
  QProcess text;
  text.start("pdftotext", {output, "-"});
  ASSERT_TRUE(text.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(text.readAllStandardOutput()).simplified().toStdString(), "before after");
}

// The colours of a PDF page rendered by poppler at 72 dpi (1 pixel = 20 twips).
QImage renderedPdf(const QString& pdf) {
  QProcess process;
  // The output prefix is the PDF's own path, so with -singlefile the image lands at that path plus
  // ".png". A null image is returned if pdftoppm does not finish in time.
  process.start("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, pdf});
  if (!process.waitForFinished(60000)) return {};
  return QImage(pdf + ".png");
}

TEST(PicturePdfTest, EmbedsEachPictureOnceJpegAsItIs) {
  // 40 x 20 pixels, the left half red and the right half blue.
  const std::string jpeg = encoded(twoColours(40, 20, true), "JPEG");
  QImage translucent = twoColours(8, 8, false, QImage::Format_ARGB32);
  // A single transparent pixel means the picture needs a soft mask in the PDF.
  translucent.setPixel(0, 0, 0x00000000);
  const std::string png = pict("\\pngblip\\picwgoal2000\\pichgoal1200", redBluePng());
  // The PNG twice on page 1 and once on page 2; the JPEG cropped to its left half.
  const std::string rtf = test::document(
      png + " " + png + "\\par " + pict("\\jpegblip\\picwgoal2000\\pichgoal1000\\piccropr1000", jpeg) +
      "\\par " + pict("\\pngblip\\picwgoal400\\pichgoal400", encoded(translucent, "PNG")) + "\\page " + png +
      "\\par ");
  RenderedDocument doc(rtf);
  QTemporaryDir dir;
  const QString path = dir.filePath("pictures.pdf");
  ASSERT_TRUE(doc.writePdf(path, {}));
  QStringList rows;
  ASSERT_NO_FATAL_FAILURE(listImages(path, rows));
  // Five drawings: the red-blue PNG three times, the JPEG once and the translucent PNG once, plus
  // one mask.
  ASSERT_EQ(rows.size(), 6) << rows.join('\n').toStdString();  // five drawings, one soft mask
  // By object number and type: page type width height color comp bpc enc.
  std::map<QString, QStringList> objects;
  for (const QString& row : rows) {
    const QStringList f = row.simplified().split(' ');
    // The key is the object number (column 10) plus the type (column 2), so repeated drawings of
    // one object collapse to one entry. The value keeps page, type, width, height, colour,
    // components, bits and encoding.
    objects[f[10] + f[2]] = QStringList{f[0], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
  }
  ASSERT_EQ(objects.size(), 4u);  // the PNG, the JPEG, the translucent PNG and its mask
  int jpegs = 0, masks = 0, rgb = 0;
  for (const auto& [id, f] : objects) {
    // The JPEG keeps its 40 x 20 pixels although it is cropped: its bytes are passed through and
    // the crop is left to the page.
    if (f[7] == "jpeg") {
      ++jpegs;
      EXPECT_EQ(f[2] + "x" + f[3], "40x20");
      EXPECT_EQ(f[4], "rgb");
    } else if (f[1] == "smask") {
      ++masks;
      EXPECT_EQ(f[2] + "x" + f[3], "8x8");
    } else {
      ++rgb;
      // The PNGs are written as image data of the PDF writer's own encoding, which pdfimages lists
      // as "image".
      EXPECT_EQ(f[7], "image");
    }
  }
  EXPECT_EQ(jpegs, 1);
  EXPECT_EQ(masks, 1);
  EXPECT_EQ(rgb, 2);

  // Upright, in its box, cropped: red above blue, the JPEG's right (blue) half cut away.
  const QImage page = renderedPdf(path);
  ASSERT_FALSE(page.isNull());
  // A tolerance of 40 per channel allows for JPEG loss and poppler's scaling.
  const auto near = [](QRgb got, QRgb want) {
    return std::abs(qRed(got) - qRed(want)) < 40 && std::abs(qGreen(got) - qGreen(want)) < 40 &&
           std::abs(qBlue(got) - qBlue(want)) < 40;
  };
  const ImageItem& first = doc.page(0)->content.images.at(0);
  // At 72 dpi a pixel is 20 twips, so the first PNG's 2000 x 1200 box is 100 x 60 pixels. Row 10
  // is red, row 50 blue, and 5 rows above it white.
  const int x = static_cast<int>(first.x / 20), y = static_cast<int>(first.y / 20);
  EXPECT_TRUE(near(page.pixel(x + 50, y + 10), kRed));
  EXPECT_TRUE(near(page.pixel(x + 50, y + 50), kBlue));
  EXPECT_TRUE(near(page.pixel(x + 50, y - 5), 0xFFFFFFFF));
  // The third image of page 1 is the JPEG. Its goal of 2000 minus the right crop of 1000 leaves
  // 1000 twips, or 50 pixels. Columns 5 and 45 fall in the red half, and column 55 is past the
  // box.
  const ImageItem& cropped = doc.page(0)->content.images.at(2);
  EXPECT_EQ(cropped.width, 1000);
  const int cx = static_cast<int>(cropped.x / 20), cy = static_cast<int>(cropped.y / 20);
  EXPECT_TRUE(near(page.pixel(cx + 5, cy + 25), kRed));
  EXPECT_TRUE(near(page.pixel(cx + 45, cy + 25), kRed));
  EXPECT_TRUE(near(page.pixel(cx + 55, cy + 25), 0xFFFFFFFF));  // the box ends
}

// The group that opens at `from`, braces inside hex data aside.
std::string groupAt(const std::string& rtf, std::size_t from) {
  // A backslash skips the character after it, so escaped braces do not change the depth. A group
  // that never closes yields an empty string.
  int depth = 0;
  for (std::size_t i = from; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}' && --depth == 0) {
      return rtf.substr(from, i + 1 - from);
    }
  }
  return {};
}

// The two logos of a word processor's report, each a PNG or JPEG in \shppict with a
// WMF in \nonshppict, in a header: the same image sizes and resolutions as the
// reference rendering shows (240 x 100 at 204 dpi, 300 x 120 at 259 dpi), the JPEG
// passed through.
TEST(PicturePdfTest, LogosOfAWordProcessorsReport) {
  const std::string report =
      test::readFile(std::string(ENGINE_FIXTURES) + "/rtf-real/19-combined-report.rtf");
  const std::size_t first = report.find("{\\*\\shppict");
  ASSERT_NE(first, std::string::npos);
  const std::string png = groupAt(report, first);
  // The \nonshppict group follows its \shppict group directly.
  const std::string pngAlternative = groupAt(report, first + png.size());
  const std::string jpeg = groupAt(report, report.find("{\\*\\shppict", first + png.size()));
  ASSERT_NE(png.find("\\pngblip"), std::string::npos);
  ASSERT_NE(pngAlternative.find("{\\nonshppict"), std::string::npos);
  ASSERT_NE(jpeg.find("\\jpegblip"), std::string::npos);
  // The tab stops at 4819 and 9638 are the centre and right edge of the 11906 - 2 x 1134 = 9638
  // twips of text width. The header sits 680 from the top.
  RenderedDocument doc(test::document("{\\header\\tqc\\tx4819\\tqr\\tx9638 " + png + pngAlternative +
                                          "\\tab Club\\tab " + jpeg + "\\par}Results\\par ",
                                      "\\paperw11906\\paperh16838\\margl1134\\margr1134\\headery680"));
  std::vector<ImageItem> images;  // the header's, which the page shares with any other
  // forEachPart hands over each fragment with its offset; adding it puts the header's images in
  // page coordinates.
  doc.page(0)->forEachPart([&](const Fragment& part, float dx, float dy) {
    for (ImageItem image : part.images) {
      image.x += dx;
      image.y += dy;
      images.push_back(image);
    }
  });
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].width, 1692);  // 3600 twips at 47 %
  EXPECT_EQ(images[0].height, 705);
  EXPECT_EQ(images[1].width, 1665);  // 4500 twips at 37 %
  EXPECT_EQ(images[1].height, 666);
  EXPECT_EQ(images[0].x, 1134);
  EXPECT_EQ(images[0].y, 680);
  EXPECT_EQ(images[1].x + images[1].width, 11906 - 1134);  // at the right tab
  QTemporaryDir dir;
  const QString path = dir.filePath("logos.pdf");
  ASSERT_TRUE(doc.writePdf(path, {}));
  QStringList rows;
  ASSERT_NO_FATAL_FAILURE(listImages(path, rows));
  ASSERT_EQ(rows.size(), 2);
  // Columns 3 and 4 are width and height, 8 the encoding and 12 the horizontal resolution. Worked:
  // 240 pixels over 1692 twips (1.175 inch) is about 204 dpi, and 300 over 1665 twips (1.156 inch)
  // is about 259.
  const QStringList pngRow = rows[0].simplified().split(' '), jpegRow = rows[1].simplified().split(' ');
  EXPECT_EQ((QStringList{pngRow[3], pngRow[4], pngRow[8], pngRow[12]}),
            (QStringList{"240", "100", "image", "204"}));
  EXPECT_EQ((QStringList{jpegRow[3], jpegRow[4], jpegRow[8], jpegRow[12]}),
            (QStringList{"300", "120", "jpeg", "259"}));
}

struct JpegCase {
  const char* name;
  std::string bytes;
  std::optional<JpegFrame> frame;
};

std::string segment(unsigned char marker, std::string_view body) {
  // The two length bytes count themselves but not the marker: a 6-byte body gives a length of 8.
  const std::size_t length = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         std::string(body);
}

TEST(JpegFrameTest, ReadsComponentsAndDepthFromTheFrameHeader) {
  const std::string soi = "\xFF\xD8";
  // Read as 32 x 16 pixels with 4 components of 8 bits, as the expected frames below show.
  const std::string cmykFrame = segment(0xC2, std::string("\x08\x00\x10\x00\x20\x04", 6));
  // The "Adobe" segment sets the adobe flag whether it comes before or after the frame.
  const std::string adobe = segment(0xEE, "Adobe\x00\x64\x00\x00\x00\x00\x02");
  // A frame is needed before the scan marker 0xDA. A cut segment or bytes that are not a JPEG give
  // no frame.
  const JpegCase cases[] = {
      {"rgb", encoded(twoColours(40, 20), "JPEG"), JpegFrame{40, 20, 3, 8, false}},
      {"gray", encoded(twoColours(40, 20).convertToFormat(QImage::Format_Grayscale8), "JPEG"),
       JpegFrame{40, 20, 1, 8, false}},
      {"adobe cmyk", soi + adobe + cmykFrame + "\xFF\xDA", JpegFrame{32, 16, 4, 8, true}},
      {"adobe after the frame", soi + cmykFrame + adobe + "\xFF\xDA", JpegFrame{32, 16, 4, 8, true}},
      {"plain cmyk", soi + cmykFrame + "\xFF\xDA", JpegFrame{32, 16, 4, 8, false}},
      {"no frame before the scan", soi + adobe + "\xFF\xDA\x00\x02", std::nullopt},
      {"cut", soi + cmykFrame.substr(0, 7), std::nullopt},
      {"not a jpeg", redBluePng(), std::nullopt}};
  for (const JpegCase& c : cases) {
    const std::optional<JpegFrame> got = readJpegFrame(c.bytes);
    ASSERT_EQ(got.has_value(), c.frame.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->width, c.frame->width) << c.name;
    EXPECT_EQ(got->height, c.frame->height) << c.name;
    EXPECT_EQ(got->components, c.frame->components) << c.name;
    EXPECT_EQ(got->bitsPerComponent, c.frame->bitsPerComponent) << c.name;
    EXPECT_EQ(got->adobe, c.frame->adobe) << c.name;
  }
}

PictureData pngPicture(const QImage& image) {
  // The stored pixel size is the image's own, which the cache uses as the most it will decode to.
  PictureData picture;
  picture.bytes = encoded(image, "PNG");
  picture.pixelWidth = image.width();
  picture.pixelHeight = image.height();
  return picture;
}

// Pictures are decoded at the size a page draws them, never larger than their own, and
// the images kept stay within the budget: the ones drawn longest ago go first, and one
// larger than the whole budget is drawn but not kept.
TEST(PictureCacheTest, DecodesAtTheDrawnSizeAndKeepsNoMoreThanItsBudget) {
  // 4 bytes per pixel: a 100 x 50 image is 20000 bytes, and the budget is 60000.
  const std::size_t small = 100 * 50 * 4;
  DecodedPictures cache(3 * small);
  const PictureData large = pngPicture(twoColours(400, 200));
  const QImage shown = cache.image(large, QSize(100, 50));
  ASSERT_EQ(shown.size(), QSize(100, 50));
  EXPECT_EQ(shown.pixel(50, 10), kRed);
  EXPECT_EQ(shown.pixel(50, 40), kBlue);
  EXPECT_EQ(cache.bytesKept(), small);
  // A request larger than the picture gives its own 400 x 200. That is 320000 bytes, more than the
  // whole budget, so it is returned but not kept.
  EXPECT_EQ(cache.image(large, QSize(1000, 1000)).size(), QSize(400, 200));  // over budget: not kept
  EXPECT_EQ(cache.bytesKept(), small);
  std::vector<PictureData> others;
  // Widths 200 to 203 make four distinct pictures. Each is kept at 20000 bytes, the oldest entries
  // go once the budget is full, and it ends exactly full.
  for (int i = 0; i < 4; ++i) others.push_back(pngPicture(twoColours(200 + i, 100)));
  for (const PictureData& other : others) {
    EXPECT_EQ(cache.image(other, QSize(100, 50)).size(), QSize(100, 50));
    EXPECT_LE(cache.bytesKept(), 3 * small);
  }
  EXPECT_EQ(cache.bytesKept(), 3 * small);
  PictureData broken;
  broken.bytes = "not a picture";
  // Data that does not decode gives a null image, not a failure.
  EXPECT_TRUE(cache.image(broken, QSize(10, 10)).isNull());
}

// A page painted small decodes its picture small: 1500 twips at 1000 pixels for 10000.
TEST(PictureCacheTest, APagePaintedSmallKeepsItsPictureSmall) {
  // A 1500 x 900 pixel image in a 1500 x 900 twip box. At 10 twips per pixel it is drawn at 150 x
  // 90, with a pixel of rounding allowed below.
  const std::string png = pict("\\pngblip\\picwgoal1500\\pichgoal900", encoded(twoColours(1500, 900), "PNG"));
  test::Laid laid;
  test::layOut(test::document("ab" + png + "cd\\par "), laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  const ImageItem& item = laid.pages[0].content.images.at(0);
  DecodedPictures cache;
  // The painter decodes through `cache`, so what the cache keeps shows the size it was asked for.
  PagePainter painter(laid.fonts, &cache);
  QImage pixels(1000, 1000, QImage::Format_RGB32);
  pixels.fill(Qt::white);
  QPainter qp(&pixels);
  painter.paint(qp, laid.pages[0], QRectF(0, 0, 1000, 1000));
  qp.end();
  EXPECT_GT(cache.bytesKept(), 0u);
  // Kept at full size it would be 1500 x 900 x 4 = 5.4 million bytes.
  EXPECT_LE(cache.bytesKept(), std::size_t{151} * 91 * 4);  // not 1500 x 900
  const int left = static_cast<int>(item.x / 10), top = static_cast<int>(item.y / 10);
  EXPECT_EQ(pixels.pixel(left + 75, top + 20), kRed);
  EXPECT_EQ(pixels.pixel(left + 75, top + 70), kBlue);
}

}  // namespace
}  // namespace quillo::engine
