#pragma once
// Password boxes show "*" for every character, whatever the platform style would draw.
#include <QProxyStyle>

namespace uploader {

// Set on a QLineEdit in password mode; it must outlive the widgets it is set on, or be
// taken off them first.
class AsteriskPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace uploader
