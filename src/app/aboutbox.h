// The About box: a borderless dialog in the middle of the screen with the
// product name, its version and two pictures. "Sample" shows the sample file
// and closes the box; "OK" only closes it.
#pragma once

#include <QDialog>

class QPushButton;

namespace corvanta::app {

inline constexpr char kProductName[] = "Corvanta";
inline constexpr char kProductVersion[] = "2.2";

class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    // `app_dir` holds the shape pictures the box shows.
    TAboutBox(const QString& app_dir, QWidget* parent = nullptr);

    QPushButton* sample_button() const { return sample_; }
    QPushButton* ok_button() const { return ok_; }

    // Centres the box on the screen and shows it modally.
    int run();

  signals:
    // The user asked for the sample; the box closes afterwards.
    void sampleRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPushButton* sample_;
    QPushButton* ok_;
};

} // namespace corvanta::app
