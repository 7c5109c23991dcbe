#pragma once
// "Проверить адреса" in a smiley's menu: asks the server of every picture in the box whether
// the picture is at its web address, a few at a time, each question bounded in time, and then
// tells in one box how many were found and which were not. Progress shows in the status bar;
// Esc stops it. Nothing is asked of any server unless the user chose this; an address that is
// not a web address is named and not asked.
//
// Main thread only: the questions are asynchronous, so the window goes on meanwhile.
#include <cstddef>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

class QStatusBar;
class QWidget;

namespace zelvor::platform {
class AddressProber;
class MessagePresenter;
class ProbeRequest;
struct ProbeAnswer;
}  // namespace zelvor::platform

namespace zelvor::app {

class SmilePanel;

class AddressCheck final : public QObject {
    Q_OBJECT
public:
    // At most this many questions are open at once.
    static constexpr int kMaxAtOnce = 4;
    // The box names at most this many of the pictures that were not found.
    static constexpr int kMaxNamed = 10;

    AddressCheck(SmilePanel& panel, QStatusBar& status, platform::MessagePresenter& messages,
                 platform::AddressProber& prober, QWidget* window);
    ~AddressCheck() override;

    // Checks the pictures the box shows now; a check under way goes on instead.
    void Start();
    // Esc: stops the check under way; nothing more is asked, and no box is shown.
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Picture {
        QString name;
        QString address;
        std::unique_ptr<platform::ProbeRequest> request;
        QString missing;  // why it was not found, once it was asked and not found
        bool done = false;
    };

    void AskMore();
    void Answered(std::size_t i, const platform::ProbeAnswer& answer);
    void ShowProgress();
    void Finish();
    void End();

    SmilePanel& panel_;
    QPointer<QStatusBar> status_;
    platform::MessagePresenter& messages_;
    platform::AddressProber& prober_;
    QPointer<QWidget> window_;
    std::vector<Picture> pictures_;
    std::vector<std::size_t> notWeb_;
    std::size_t next_ = 0;
    std::size_t answered_ = 0;
    std::size_t found_ = 0;
    int open_ = 0;
    bool running_ = false;
    QString shown_;  // the status text this check put up last
};

}  // namespace zelvor::app
