// stb's image reading and PNG writing compiled into the browser game: on the desktop they come
// from Debian's libstb, which has no build for the browser.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>
#pragma clang diagnostic pop
