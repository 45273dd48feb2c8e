#pragma once
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTextObjectInterface>
#include <vector>

#include "records/record.h"

// The certificate's error plot: the errors of the record's last as-found and as-left runs, in %
// of the span over the input, against the tolerance band, with its title and legend.
namespace vantor::records::certificate {

struct Series {
    RunKind kind = RunKind::AsFound;
    std::vector<QPointF> points;  // input, error in % of span; by input
};

struct Plot {
    std::vector<Series> series;
    double tolerancePercent = 0;
    double xLow = 0;
    double xHigh = 1;
    QString unit;
};

// Draws the plot of `record` where the document holds its object.
class PlotObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    PlotObject(const CalibrationRecord& record, QSizeF size);

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return size_; }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override;

  private:
    Plot plot_;
    QSizeF size_;
};

}  // namespace vantor::records::certificate
