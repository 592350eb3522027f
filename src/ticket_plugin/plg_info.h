// The capability record of a ticket plugin, as the host fills it for the program.
#pragma once

#include <QtGlobal>

namespace ticket_plugin {

// Fourteen 32-bit signed fields, 56 bytes, in this order; the caller zeroes it before the host
// fills it. The barcode fields after `BarcodePrint` count only when it is 1.
struct PlgInfo {
  qint32 Reserved = 0;
  qint32 PreviewWidth = 0;  // pixels
  qint32 PreviewHeight = 0;
  qint32 DatePrint = 0;  // 1: prints the date
  qint32 TimePrint = 0;
  qint32 RoutePrint = 0;
  qint32 StopNamePrint = 0;
  qint32 BarcodePrint = 0;
  qint32 BarcodeCount = 0;
  qint32 HighestRoute = 0;        // routes 1 to this value can be set
  qint32 BarcodeRouteMethod = 0;  // 1: sequential numbering; other: route number plus direction
  qint32 StopRangeFrom = 0;
  qint32 StopRangeTo = 0;
  qint32 CompanySwitching = 0;  // 1 or more: the plugin offers a list of company names

  friend bool operator==(const PlgInfo&, const PlgInfo&) = default;
};
static_assert(sizeof(PlgInfo) == 56, "PlgInfo is fourteen 32-bit fields");

}  // namespace ticket_plugin
