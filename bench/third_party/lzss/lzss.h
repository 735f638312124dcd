/* The LZSS reference coder of The Data Compression Book, on memory buffers. */
#ifndef BENCH_LZSS_REFERENCE_H
#define BENCH_LZSS_REFERENCE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Compresses input into output (room for at least inputSize * 9 / 8 + 4 bytes);
   returns the number of bytes written. */
size_t lzssCompressBuffer(const unsigned char *input, size_t inputSize, unsigned char *output);

/* Expands input into output (room for outputSize bytes); returns the number of
   bytes written. */
size_t lzssExpandBuffer(const unsigned char *input, size_t inputSize, unsigned char *output, size_t outputSize);

#ifdef __cplusplus
}
#endif

#endif
