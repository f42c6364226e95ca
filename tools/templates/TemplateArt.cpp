/*
 * Builds template file names, adding a suffix for scales other than 1.
 */
#include "TemplateArt.h"

namespace templates {

QString templateFileName(const char* market, int scale) {
    return QString::fromUtf8(market) + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) + QStringLiteral(".jpg");
}

}  // namespace templates
