// The device layer as the other folders see it: its block of the per-thread
// record (device selection, output file and its naming, the writers' attached
// states) and the routines of the layer that other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "device.h is internal to the Kavrix library"
#endif

#include <cstdio>

namespace kavrix {

struct GlobalRecord;
struct PdfWriter; // attached record of the PDF writer
struct WmfWriter; // attached record of the Windows metafile writer

struct DeviceFields {
    // Device selection
    int deviceCode;        // selected device code, 0 before metafl
    char formatName[5];    // the device keyword, upper-cased, cut to four characters
    int previousScreenMode; // screen mode of the previous plot, -1 at first use
    int littleEndianHost;  // 1: binary formats swap bytes on output
    int cgmVersion;        // CGM version written, 1 or 4

    // Output file and its naming
    char outputFileName[257]; // plot file name, up to 256 characters
    std::FILE *outputFile;    // the open plot file
    int fileMode;             // filmod: 0 COUNT, 1 DELETE, 2 BREAK, 3 VERSION
    int fileNameSeparator;    // filopt SEPA: 0 "_", 1 "-", 2 none
    int fileNumberForm;       // filopt NUMB: 0 plain number, 1 zero-padded to the digit count
    int fileNumberDigits;     // filopt DIGI: 2..6, 4 at first use

    // Counters
    int vectorCount; // vectors drawn in the current plot, for the protocol

    // Attached records, owned and freed by their writers
    PdfWriter *pdfWriter;
    WmfWriter *wmfWriter;
};

void set_device_first_use_defaults(GlobalRecord *ctx);

// Frees the attached records of the device layer; accepts null pointers and
// may run twice.
void release_device_records(GlobalRecord *ctx);

// Makes a plot or error file name unique according to fileMode. 0 when the
// (possibly changed) name may be created; otherwise the number of the warning
// to give (37, 168, 169 or 170), with its text stored by qqserr for numbers
// above 100. The caller holds the library lock.
int gfilnn(GlobalRecord *ctx, char *name, int capacity);

// Names and creates a new output file under the library lock: gfilnn, then an
// exclusive creation, naming again when another process took the name first.
// 0 with *file set, or the warning number (36 when the file cannot be made).
int create_named_file(GlobalRecord *ctx, char *name, int capacity, bool binary,
                      std::FILE **file);

} // namespace kavrix
