/*
 * Builds the About box: the program emblem, the product name in a large bold font, the version and
 * a one-line blurb sit on the left, with a column of flowchart shape pictures on the right and the
 * Sample and OK buttons below. The dialog has no title bar, so paintEvent draws its edge. run()
 * sizes the box, centres it on the primary screen and shows it modally. OK only accepts; Sample
 * accepts first and then emits sampleRequested, so listeners run with the box already hidden.
 */
#include "app/aboutbox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/toolicons.h"
#include "chartview/chartpaint.h"

namespace corvanta::app {

namespace {

// A short chart put together from the program's own shape pictures.
constexpr const char* kChartShapes[] = {"p_start", "P_code", "p_if", "P_code", "p_end"};

// Stacks the five shape pictures top to bottom, each one a large cell high, on a white pixmap five
// cells tall. A picture that fails to load leaves its cell white, and the column keeps its height.
QPixmap shape_column(const QString& app_dir) {
    const QString folder = chart::picture_folder(app_dir, chart::DisplayMode::large);
    const chart::CellSize cell = chart::kLargeCell;
    QPixmap column(cell.width, cell.height * static_cast<int>(std::size(kChartShapes)));
    column.fill(Qt::white);
    QPainter p(&column);
    int y = 0;
    for (const char* shape : kChartShapes) {
        const QImage image(folder + QLatin1String(shape) + QStringLiteral(".bmp"));
        if (!image.isNull()) p.drawImage(QRect(0, y, cell.width, cell.height), image);
        y += cell.height;
    }
    return column;
}

// The label is created with `parent`, which owns and deletes it.
QLabel* picture(const QPixmap& pixmap, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// FramelessWindowHint removes the title bar and its border; paintEvent draws a replacement edge.
TAboutBox::TAboutBox(const QString& app_dir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      sample_(new QPushButton(QStringLiteral("Sample"), this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);

    auto* name = new QLabel(QLatin1String(kProductName), this);
    QFont big = name->font();
    // The product name is drawn at 2.2 times the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version ") + QLatin1String(kProductVersion), this);
    auto* blurb = new QLabel(QStringLiteral("Source code beside its flowchart."), this);

    auto* text = new QVBoxLayout;
    text->addWidget(picture(program_emblem(64), this), 0, Qt::AlignLeft);
    text->addWidget(name);
    text->addWidget(version);
    text->addWidget(blurb);
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(text, 1);
    top->addWidget(picture(shape_column(app_dir), this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sample_);
    buttons->addWidget(ok_);
    // As the default button, OK is the one that Enter presses.
    ok_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // accept() comes before the emit, so the dialog is already hidden when the sample is
    // requested.
    connect(sample_, &QPushButton::clicked, this, [this] {
        accept();
        emit sampleRequested();
    });
}

// adjustSize() runs first so that rect() has the final size before it is centred. Without a
// primary screen the box stays where it is. Both buttons end in accept(), so exec() returns
// Accepted either way.
int TAboutBox::run() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    return exec();
}

void TAboutBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Without a title bar the box needs its own edge.
    QPainter p(this);
    // The rectangle is shrunk by one pixel on the right and bottom so that those two lines fall
    // inside the widget.
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace corvanta::app
