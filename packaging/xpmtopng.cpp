// Writes the application icon, kept as XPM text in the sources, as the PNG that desktops look
// up. It refuses anything but 32x32 pixels in at most 16 colours, so the installed icon is the
// one the window shows.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.xpm ICON.png\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    const QImage image(source, "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (image.size() != QSize(32, 32) || image.format() != QImage::Format_Indexed8
        || image.colorCount() > 16) {
        std::fprintf(stderr, "%s: %s is %dx%d with %d colours; the icon is 32x32 with 16\n",
                     argv[0], argv[1], image.width(), image.height(), image.colorCount());
        return 1;
    }
    if (!image.save(target, "PNG", 9)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
