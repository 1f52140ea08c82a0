// stb's PNG reader and writer, compiled into the fuzz build instead of taken
// from the system's library.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
