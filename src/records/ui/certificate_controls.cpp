/*
 * Adds the certificate controls to the records view. These are a station prefix and the
 * environment conditions, remembered in the record settings, plus an approver box and a button
 * that approves the selected record through the records service. The constructor places the
 * settings boxes in the given grid at settingsRow and the row below it. It builds the approval row
 * in approvalRow_, loads the remembered values, and saves them whenever a box finishes editing.
 * certificateDetails turns a record's certificate fields into label and value pairs, with the
 * values HTML-escaped.
 */
#include "records/ui/certificate_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/settings_file.h"
#include "records/certificate_numbers.h"
#include "records/record_settings.h"
#include "records/records_service.h"
#include "uikit/text_limit.h"

namespace vantor::ui {

namespace {

QLineEdit* namedBox(const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QString escapedText(const QString& text) {
    // Blank or whitespace-only text shows as a dash; any other text is escaped as it stands,
    // without trimming.
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text.toHtmlEscaped();
}

QString conditionText(const std::optional<double>& value, const char* unit) {
    // One decimal place: 23.46 shows as "23.5 °C"; an absent value shows as a dash.
    return value ? QStringLiteral("%1 %2").arg(QString::number(*value, 'f', 1),
                                               QString::fromUtf8(unit))
                 : QStringLiteral("—");
}

}  // namespace

CertificateControls::CertificateControls(Place place)
    : QObject(&place.window), place_(std::move(place)) {
    prefix_ = namedBox("Text_certificate_prefix");
    temperature_ = namedBox("Text_env_temperature");
    humidity_ = namedBox("Text_env_humidity");
    approver_ = namedBox("Text_record_approver");
    approve_ = new QPushButton;
    approve_->setObjectName(QStringLiteral("Command_record_approve"));
    prefix_->setMaxLength(records::kMostPrefixChars);
    for (QLineEdit* box : {temperature_, humidity_}) box->setMaxLength(12);
    limitTextLength(*approver_, records::kMostSettingChars, place_.context);

    QGridLayout& grid = place_.settingsGrid;
    grid.addWidget(prefixLabel_ = new QLabel, place_.settingsRow, 0);
    grid.addWidget(prefix_, place_.settingsRow, 1);
    // The conditions on a row of their own, across the section.
    grid.addWidget(temperatureLabel_ = new QLabel, place_.settingsRow + 1, 0);
    auto* conditions = new QHBoxLayout;
    conditions->addWidget(temperature_, 1);
    conditions->addWidget(humidityLabel_ = new QLabel);
    conditions->addWidget(humidity_, 1);
    conditions->addStretch(2);
    grid.addLayout(conditions, place_.settingsRow + 1, 1, 1, 3);
    approvalRow_ = new QHBoxLayout;
    approvalRow_->addWidget(approverLabel_ = new QLabel);
    approvalRow_->addWidget(approver_, 1);
    approvalRow_->addWidget(approve_);
    approvalRow_->addStretch(2);

    loadSettings();
    // Without a settings file there is nowhere to save, since saveSettings returns at once, so the
    // remembered-value boxes are disabled.
    if (!place_.settings)
        for (QLineEdit* box : {prefix_, temperature_, humidity_}) box->setEnabled(false);
    for (QLineEdit* box : {prefix_, temperature_, humidity_})
        connect(box, &QLineEdit::editingFinished, this, &CertificateControls::saveSettings);
    connect(approve_, &QPushButton::clicked, this, &CertificateControls::approveSelected);
    connect(approver_, &QLineEdit::returnPressed, this, &CertificateControls::approveSelected);
    retranslate();
}

void CertificateControls::retranslate() {
    // The placeholder names the default prefix derived from the remembered station name, so the
    // settings are read again on each retranslation.
    const records::RecordSettings remembered = records::loadRecordSettings(place_.settings);
    prefixLabel_->setText(tr("证书编号前缀："));
    prefix_->setPlaceholderText(
        tr("空：%1").arg(records::defaultPrefix(records::stationName(remembered))));
    prefix_->setToolTip(
        tr("本工位证书编号的前缀：1 到 %1 个大写字母或数字").arg(records::kMostPrefixChars));
    temperatureLabel_->setText(tr("环境温度 (°C)："));
    humidityLabel_->setText(tr("相对湿度 (%)："));
    temperature_->setToolTip(tr("本次校准时的环境温度，%1 到 %2 °C；空：不记录")
                                 .arg(records::kLowestTemperatureC)
                                 .arg(records::kHighestTemperatureC));
    humidity_->setToolTip(tr("本次校准时的相对湿度，0 到 100 %；空：不记录"));
    approverLabel_->setText(tr("批准人："));
    approver_->setPlaceholderText(tr("批准人姓名"));
    approve_->setText(tr("批准记录"));
    approve_->setToolTip(tr("由操作员以外的另一人批准选中的记录；批准后证书不再是草稿"));
}

void CertificateControls::loadSettings() {
    const records::RecordSettings remembered = records::loadRecordSettings(place_.settings);
    prefix_->setText(remembered.certificatePrefix);
    const auto number = [](const std::optional<double>& v) {
        // An unset value becomes an empty box, which saveSettings reads back as not recorded.
        return v ? QString::number(*v) : QString();
    };
    temperature_->setText(number(remembered.environment.temperatureC));
    humidity_->setText(number(remembered.environment.humidityPercent));
}

void CertificateControls::saveSettings() {
    if (!place_.settings) return;
    const records::RecordSettings remembered = records::loadRecordSettings(place_.settings);
    // Starting from the remembered settings writes every field this control does not edit back
    // unchanged.
    records::RecordSettings edited = remembered;
    QStringList problems;
    // The prefix is trimmed and upper-cased before it is checked, so "ab1 " is kept as "AB1". An
    // empty prefix is accepted and clears it; the message quotes the text as typed.
    const QString prefix = prefix_->text().trimmed().toUpper();
    if (prefix.isEmpty() || records::validPrefix(prefix))
        edited.certificatePrefix = prefix;
    else
        problems << tr("证书编号前缀只能是 1 到 %1 个字母 A-Z 或数字，现在是“%2”。")
                        .arg(records::kMostPrefixChars)
                        .arg(prefix_->text());
    bool ok = true;
    const auto temperature = records::environmentValue(
        temperature_->text(), records::kLowestTemperatureC, records::kHighestTemperatureC, &ok);
    // A rejected value leaves the remembered one in edited, so only the boxes that were valid
    // change.
    if (ok)
        edited.environment.temperatureC = temperature;
    else
        problems << tr("环境温度必须是 %1 到 %2 之间的数（°C），或留空；现在是“%3”。")
                        .arg(records::kLowestTemperatureC)
                        .arg(records::kHighestTemperatureC)
                        .arg(temperature_->text());
    const auto humidity = records::environmentValue(humidity_->text(), 0, 100, &ok);
    if (ok)
        edited.environment.humidityPercent = humidity;
    else
        problems << tr("相对湿度必须是 0 到 100 之间的数（%），或留空；现在是“%1”。")
                        .arg(humidity_->text());
    // Writes only when the prefix or the conditions changed. A false result from
    // saveRecordSettings is reported as the settings file growing past kMostSettingsBytes.
    if (edited.certificatePrefix != remembered.certificatePrefix ||
        edited.environment != remembered.environment) {
        if (!records::saveRecordSettings(place_.settings, edited))
            problems << tr("记录设置没有保存：设置文件会超过%1字节，程序下次启动将无法读取它。")
                            .arg(files::kMostSettingsBytes);
    }
    // A box that was not taken keeps what was typed, so that it can be mended.
    if (!problems.isEmpty()) place_.context.message(problems.join(QLatin1Char('\n')));
}

void CertificateControls::approveSelected() {
    const records::CalibrationRecord* selected = place_.selected();
    if (!selected) {
        place_.context.message(tr("请先在列表中选择要批准的记录。"));
        return;
    }
    // Copied because the asynchronous callback below uses the record after this call returns, and
    // the captured copy keeps it.
    const records::CalibrationRecord record = *selected;
    const QString approver = approver_->text().trimmed();
    if (approver.isEmpty()) {
        place_.context.message(tr("请在“批准人”框中填写批准人的姓名。"));
        return;
    }
    if (record.approval) {
        place_.context.message(tr("板卡 %1 的这条记录已由 %2 批准，不能再次批准。")
                                   .arg(record.boardId, record.approval->approver));
        return;
    }
    // Checked before the service is called: a selection, an approver's name, no approval yet, and
    // an approver whose name sameName does not match the operator's.
    if (records::sameName(record.operatorName, approver)) {
        place_.context.message(tr("%1 是这条记录的操作员，不能批准自己的记录：记录须由另一人批准。")
                                   .arg(record.operatorName.trimmed()));
        return;
    }
    // The button stays disabled until the service answers, so a second click cannot send a second
    // approval.
    approve_->setEnabled(false);
    place_.service.approve(
        record.id, approver, this, [this, record](const records::ApprovalResult& result) {
            approve_->setEnabled(true);
            using Outcome = records::ApprovalResult::Outcome;
            if (result.outcome == Outcome::Approved) {
                place_.context.setStatus(tr("板卡 %1 的记录已由 %2 批准。")
                                             .arg(record.boardId, result.approval->approver));
                place_.approved();
                return;
            }
            // A refusal carrying an approval means the record was already approved by someone. The
            // view is refreshed through approved(), just as on success.
            if (result.outcome == Outcome::Refused && result.approval) {
                place_.context.message(tr("板卡 %1 的这条记录已由 %2 批准，不能再次批准。")
                                           .arg(record.boardId, result.approval->approver));
                place_.approved();
                return;
            }
            // Any other outcome only shows the service's message and leaves the list as it is.
            place_.context.message(tr("记录没有批准：%1").arg(result.message));
        });
}

std::vector<std::pair<QString, QString>> certificateDetails(const records::CalibrationRecord& r) {
    std::vector<std::pair<QString, QString>> lines;
    // A number that is present but not yet numbered shows as waiting to be assigned.
    if (r.certificateNumber)
        lines.emplace_back(CertificateControls::tr("证书编号"),
                           r.certificateNumber->numbered()
                               ? escapedText(r.certificateNumber->text())
                               : CertificateControls::tr("待分配"));
    if (r.environment.recorded())
        lines.emplace_back(CertificateControls::tr("环境条件"),
                           CertificateControls::tr("%1，相对湿度 %2")
                               .arg(conditionText(r.environment.temperatureC, "°C"),
                                    conditionText(r.environment.humidityPercent, "%")));
    if (r.method.recorded())
        lines.emplace_back(
            CertificateControls::tr("校准方法"),
            escapedText(CertificateControls::tr("%1（版本 %2）")
                            .arg(records::methodText(r.method.name), r.method.version)));
    // The approval line appears for any record that has a certificate number or an approval;
    // without an approval it reads as a draft certificate.
    if (r.certificateNumber || r.approval)
        lines.emplace_back(CertificateControls::tr("批准"),
                           r.approval ? escapedText(CertificateControls::tr("%1，%2 (UTC)")
                                                        .arg(r.approval->approver,
                                                             r.approval->at.toString(QStringLiteral(
                                                                 "yyyy-MM-dd HH:mm:ss"))))
                                      : CertificateControls::tr("未批准（证书为草稿）"));
    return lines;
}

}  // namespace vantor::ui
