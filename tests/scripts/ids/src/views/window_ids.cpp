// Keeps two ids as compile-time constants, readable without a Panel object.
struct Panel {
    static constexpr int kReadId = 6104;
    enum { ID_COPY = 5032 };
};
