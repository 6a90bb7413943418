// The device layer's block of the record: first-use defaults and the release
// of the writers' attached records.

#include "kernel/global_record.h"

namespace kavrix {

// Filled in by the PDF and metafile writers.
struct PdfWriter {};
struct WmfWriter {};

void set_device_first_use_defaults(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    d.previousScreenMode = -1;
    d.littleEndianHost = 1;
    d.cgmVersion = 1;
    d.fileNumberDigits = 4;
    copy_field(d.formatName, "GKSL");
}

void release_device_records(GlobalRecord *ctx)
{
    delete ctx->device.pdfWriter;
    ctx->device.pdfWriter = nullptr;
    delete ctx->device.wmfWriter;
    ctx->device.wmfWriter = nullptr;
}

} // namespace kavrix
