// Resources compiled into the program.
namespace zx {}
