/*
 * Sums the fee amounts in one forward pass over the XML, without building a document tree; a file
 * without fees gives 0.
 */
#include "agxml/AgXMLFees.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

std::optional<double> FeeTotalOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    double total = 0;
    int inFee = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == u"ns1:Fee") {
            ++inFee;
        } else if (xml.isEndElement() && xml.qualifiedName() == u"ns1:Fee") {
            --inFee;
        } else if (inFee > 0 && xml.isStartElement() &&
                   xml.qualifiedName() == u"ns1:MonetaryValue") {
            bool isNumber = false;
            // An empty amount is not a number either, so it too ends the sum with nothing.
            const double amount = QLocale::c().toDouble(xml.readElementText().trimmed(), &isNumber);
            if (!isNumber)
                return std::nullopt;
            total += amount;
        }
    }
    // A document cut off midway ends the loop with an error, and the partial total is dropped.
    if (xml.hasError())
        return std::nullopt;
    return total;
}
