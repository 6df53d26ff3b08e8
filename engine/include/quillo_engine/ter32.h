/* The engine's C-callable surface, bound by name at run time (dlopen/dlsym).
 *
 * Integers are 32-bit, texts 8-bit (Windows-1250), "true" is -1. Everything the engine
 * hands out (memory handles, engine windows, device contexts, PDF jobs) is a small number
 * from one table: numbers start at 1, are never reused within a process, and a call with
 * a number that is unknown, closed or of another kind does nothing and returns 0.
 * Every function returns 0 on failure; none throws.
 *
 * The records are byte layouts, little-endian, no padding:
 *   TerPrintArgs (192 bytes): 0 "B"; 132 text handle; 136 text length; 140 CR;
 *                             144 device context; 172 -1; zero elsewhere.
 *   TerArgs (280 bytes):      208 text handle; 212 text length; 232 engine window (written
 *                             by CreateTerWindow); the other fields are read by nobody.
 *
 * Device contexts. A device context is a QPainter lent to the engine:
 *   int32_t dc = TerAttachPainter(&painter, pagedDeviceOrNull);
 *   ... calls that draw on dc ...
 *   TerDetachPainter(dc);
 * The painter must outlive the attachment. For a widget's paint event, attach the
 * widget's active painter with no paged device, call TerPrintPreview, detach. For
 * printing, attach an inactive painter together with the QPagedPaintDevice (a QPrinter)
 * it is to paint on, as a QPagedPaintDevice pointer (convert before it becomes void*: a
 * QPdfWriter's QPagedPaintDevice part does not start where the object does). TerMergePrintVB sets each page's
 * size and orientation, begins the painter on the device for the first page and starts every further page
 * with newPage(), so a whole document is one print document on that device. The painter is left active:
 * ending it ends the document.
 * A device context can instead take the document as PDF, for a print system that prints PDF:
 *   int32_t dc = TerAttachPdfOutput(takePdf, user);
 *   TerMergePrintVB(record with dc, ...);   -- calls takePdf(user, pdf, size) once, with the whole
 *                                               PDF (the file TerPdfEnd writes), when every page was made
 *   TerDetachPainter(dc);
 * A document that cannot be laid out or written reaches takePdf not at all.
 *
 * Memory handles. StrToHandle copies a text; CreateTerWindow and TerMergePrintVB take the
 * handle named in their record over and close it.
 *
 * Needs a QGuiApplication (any platform, "offscreen" included) for fonts and drawing. */
#ifndef QUILLO_ENGINE_TER32_H
#define QUILLO_ENGINE_TER32_H

#include <stdint.h>

#define TER_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

enum { TER_PRINT_ARGS_SIZE = 192, TER_ARGS_SIZE = 280, TER_TRUE = -1 };

/* A memory handle holding a copy of the first `length` bytes of `text`. */
TER_API int32_t StrToHandle(const char* text, int32_t length);

/* Reads the text named in the record and lays out its first pages (all of a short text);
 * writes the new window's number at offset 232. Returns true, or 0 (nothing written) when
 * the text cannot be laid out. The rest is laid out by TerLayOutMore, or at once by the
 * first call that needs it; until then the window draws its first page only. */
TER_API int32_t CreateTerWindow(uint8_t* terArgs);

/* Closes the window; the second argument is accepted and not used. */
TER_API int32_t CloseTer(int32_t window, int32_t repaint);

/* Switches the window's preview mode on (non-zero) or off. */
TER_API int32_t TerSetPrintPreview(int32_t window, int32_t on);

/* Stores the window's page count in *pages, 0 while its pages are still being laid out;
 * `scratch` is not touched. */
TER_API int32_t TerGetPageCount(int32_t window, int32_t* pages, int32_t* scratch);

/* Goes on laying out the window's pages for about `milliseconds`. Returns true while more
 * remains to be laid out, 0 once the page count is known (or for an unknown window). */
TER_API int32_t TerLayOutMore(int32_t window, int32_t milliseconds);

/* Draws a zero-based page into the rectangle of the device context, scaled to fit with
 * its proportions kept and centred; `scale` is accepted and not used. */
TER_API int32_t TerPrintPreview(int32_t window, int32_t dc, int32_t left, int32_t top, int32_t right,
                                int32_t bottom, int32_t page, int32_t scale);

/* Lays out the record's text and prints every page on the record's device context, as
 * described above. The three last arguments are accepted and not used. */
TER_API int32_t TerMergePrintVB(uint8_t* terPrintArgs, int32_t flags, const char* mergeFields,
                                const char* mergeData);

/* Starts a PDF file; its job number goes to *job. The seven texts (null reads as empty)
 * fill, in this order: Author, Title, Subject, Keywords, Creator, the creation time
 * ("yyyy.mm.dd hh:mm:ss", also the file's CreationDate), Producer. Returns true. */
TER_API int32_t TerPdfStart(const char* file, int32_t* job, const char* author, const char* title,
                            const char* subject, const char* keywords, const char* creator,
                            const char* creationTime, const char* producer);

/* Adds every page of the window (the last argument non-zero) to the PDF job. */
TER_API int32_t TerPdfPrintPage(int32_t window, int32_t job, int32_t allPages);

/* Writes and closes the PDF file of the job; `started` is TerPdfStart's result. Returns
 * true when the whole file was written; a failed file leaves no file behind. */
TER_API int32_t TerPdfEnd(int32_t started, int32_t job);

/* Why the last TerPdfEnd that failed could not write its file, as the system says it
 * ("Permission denied"): copied into `text` (at most size - 1 bytes of UTF-8 and a NUL).
 * Returns the length copied; 0 when no reason is known. */
TER_API int32_t TerPdfError(char* text, int32_t size);

/* Lends a QPainter (and, for printing, the QPagedPaintDevice it is to paint on) to the
 * engine as a device context; see above. */
TER_API int32_t TerAttachPainter(void* painter, void* pagedDevice);

/* Takes a whole PDF document; returns true when it took it, 0 otherwise. */
typedef int32_t (*TerTakePdf)(void* user, const char* pdf, int64_t size);

/* A device context whose prints arrive as PDF through `take`; see above. */
TER_API int32_t TerAttachPdfOutput(TerTakePdf take, void* user);

/* Ends the loan of a device context (of either kind); the number is closed. */
TER_API int32_t TerDetachPainter(int32_t dc);

#ifdef __cplusplus
}
#endif

#endif
