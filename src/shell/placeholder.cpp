namespace zx {}
