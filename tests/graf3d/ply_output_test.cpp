// PLY export: the collector merges equal vertices exactly as a search of the
// stored vertices in order would, the file header cannot be extended through
// the object name, names are never cut and files never overwritten, and
// assimp and meshio read surfaces and solids back with their counts and the
// user coordinates.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"
#include "graf3d/ply_output.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// A PLY file as our writer lays it out.
struct PlyFile {
    std::vector<std::string> header; // up to and including end_header
    std::vector<std::vector<double>> vertices; // x, y, z, red, green, blue
    std::vector<std::vector<int>> faces;       // vertex indices
};

PlyFile read_ply(const std::string &path)
{
    PlyFile out;
    std::ifstream in(path);
    std::string line;
    int vertices = 0, faces = 0;
    while (std::getline(in, line)) {
        out.header.push_back(line);
        std::sscanf(line.c_str(), "element vertex %d", &vertices);
        std::sscanf(line.c_str(), "element face %d", &faces);
        if (line == "end_header") break;
    }
    for (int i = 0; i < vertices && std::getline(in, line); ++i) {
        std::istringstream fields(line);
        std::vector<double> v(6);
        for (double &x : v) fields >> x;
        out.vertices.push_back(v);
    }
    for (int i = 0; i < faces && std::getline(in, line); ++i) {
        std::istringstream fields(line);
        int n = 0;
        fields >> n;
        std::vector<int> f(static_cast<std::size_t>(n));
        for (int &k : f) fields >> k;
        out.faces.push_back(f);
    }
    return out;
}

class PlyOutputTest : public test::Plot3dTest {
protected:
    // A quadrangle in box coordinates through the dispatcher, in one colour.
    void quad(double x0, double y0, double x1, double y1, double z, int colour)
    {
        double x[4] = {x0, x1, x1, x0}, y[4] = {y0, y0, y1, y1}, zs[4] = {z, z, z, z};
        double r[4] = {}, g[4] = {}, b[4] = {};
        qqds3d(ctx, x, y, zs, r, g, b, 4, colour);
    }
};

TEST_F(PlyOutputTest, EqualVerticesMergeAndOthersStayApart)
{
    open_3d();
    plyini("STAN");
    const int red = intrgb(1, 0, 0), blue = intrgb(0, 0, 1);
    quad(-0.5, -0.5, 0, 0.5, 0, red); // two quadrangles sharing an edge
    quad(0, -0.5, 0.5, 0.5, 0, red);
    quad(-0.5, -0.5, 0, 0.5, 0, blue); // the same place in another colour
    quad(2, 2, 3, 3, 0, red);          // wholly outside the box: still collected
    double x[3] = {0.1, 0.1, 0.2}, y[3] = {0.1, 0.1, 0.2}, z[3] = {0, 0, 0.5};
    double c[3] = {};
    qqds3d(ctx, x, y, z, c, c, c, 3, red); // a repeated vertex
    plyfin("merge.ply", "two quadrangles");
    EXPECT_EQ(messages->take(), "");
    close_plot();

    const PlyFile ply = read_ply("merge.ply");
    ASSERT_EQ(ply.faces.size(), 5u);
    EXPECT_EQ(ply.faces[0], (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ply.faces[1], (std::vector<int>{1, 4, 5, 2}));
    EXPECT_EQ(ply.faces[2], (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(ply.faces[4][0], ply.faces[4][1]);
    EXPECT_EQ(ply.vertices.size(), 6u + 4u + 4u + 2u);
    // User coordinates (box -1..1 is 0..10) and the colour of the colour value.
    EXPECT_EQ(ply.vertices[0], (std::vector<double>{2.5, 2.5, 5, 255, 0, 0}));
    EXPECT_EQ(ply.vertices[6], (std::vector<double>{2.5, 2.5, 5, 0, 0, 255}));
    EXPECT_EQ(ply.vertices[10], (std::vector<double>{15, 15, 5, 255, 0, 0}));
}

// The hash map numbers vertices as a search of the stored vertices in
// order does, also for -0 against +0 and for colours that round alike.
TEST_F(PlyOutputTest, MergingEqualsTheLinearSearch)
{
    open_3d();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 5), count(3, 8);
    const double coords[6] = {0.0, -0.0, 1.0, 0.1, 0.1f, 2.5};
    const double colours[6] = {0.0, 1.0, 0.5, 0.501, 0.499, 0.2};
    std::vector<std::vector<double>> reference; // x, y, z as floats, then colour bytes
    std::vector<std::vector<int>> reference_faces;
    for (int p = 0; p < 400; ++p) {
        const int n = count(random);
        double x[8], y[8], z[8], r[8], g[8], b[8];
        std::vector<int> face;
        for (int i = 0; i < n; ++i) {
            x[i] = coords[pick(random)];
            y[i] = coords[pick(random)];
            z[i] = coords[pick(random)];
            r[i] = colours[pick(random)];
            g[i] = colours[pick(random)];
            b[i] = 0;
            const std::vector<double> v{static_cast<float>(x[i]), static_cast<float>(y[i]),
                                        static_cast<float>(z[i]), std::trunc(r[i] * 255 + 0.5),
                                        std::trunc(g[i] * 255 + 0.5), 0};
            std::size_t k = 0;
            while (k < reference.size() && reference[k] != v) ++k;
            if (k == reference.size()) reference.push_back(v);
            face.push_back(static_cast<int>(k));
        }
        reference_faces.push_back(face);
        ASSERT_EQ(qqply1(ctx, x, y, z, r, g, b, n), 0);
    }
    plyini("STAN");
    plyfin("random.ply", "random");
    close_plot();
    const PlyFile ply = read_ply("random.ply");
    EXPECT_EQ(ply.faces, reference_faces);
    ASSERT_EQ(ply.vertices.size(), reference.size());
    for (std::size_t k = 0; k < reference.size(); ++k) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(ply.vertices[k][c], reference[k][c], 5e-7);
        for (int c = 3; c < 6; ++c) EXPECT_EQ(ply.vertices[k][c], reference[k][c]);
    }
}

TEST_F(PlyOutputTest, TheFileCannotBeBentByItsNamesOrTheLocale)
{
    // Decimal commas of the program's locale must not reach the file.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where the locale is installed
    open_3d();
    plyini("STAN");
    quad(-0.5, -0.5, 0.5, 0.5, 0.25, intrgb(0, 1, 0));
    double x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {0, 0, 1e300}, c[3] = {};
    EXPECT_EQ(qqply1(ctx, x, y, z, c, c, c, 3), 0); // left out: no float holds 1e300
    const std::string object = "mesh\nelement vertex 99\r" + std::string(100, 'o');
    // A name longer than any fixed field: a folder of 200 characters.
    const std::string folder(200, 'd');
    std::filesystem::create_directory(folder);
    const std::string written = folder + "/" + std::string(100, 'p') + ".ply";
    plyfin(written.c_str(), object.c_str());
    // An existing file is never written over.
    {
        std::ofstream existing("kept.ply");
        existing << "keep\n";
    }
    plyini("STAN");
    plyfin("kept.ply", "");
    EXPECT_EQ(messages->take(), "");
    close_plot();
    std::setlocale(LC_NUMERIC, "C");

    std::ifstream kept("kept.ply");
    std::string first;
    std::getline(kept, first);
    EXPECT_EQ(first, "keep");
    const PlyFile ply = read_ply(written);
    ASSERT_EQ(ply.header.size(), 14u);
    EXPECT_EQ(ply.header[3], "comment object: mesh element vertex 99 " + std::string(57, 'o'));
    EXPECT_EQ(ply.header[4], "element vertex 4");
    ASSERT_EQ(ply.vertices.size(), 4u);
    EXPECT_EQ(ply.vertices[0], (std::vector<double>{2.5, 2.5, 6.25, 0, 255, 0}));
}

TEST_F(PlyOutputTest, SwitchingMessagesAndEmptyCollections)
{
    open_3d();
    plyfin("none.ply", "x");
    plyini("STAN");
    plyini("STAN");
    plyfin("empty.ply", "nothing");
    plyini("FANCY");
    EXPECT_EQ(messages->take(),
              " <<<< Warning 191: Output to PLY format is not enabled in plyfin!\n"
              " <<<< Warning 190: Output to PLY format is already enabled in plyini!\n"
              " <<<< Warning 2: Incorrect parameter in plyini!   (FANCY)\n");
    EXPECT_FALSE(exists("none.ply"));
    const PlyFile empty = read_ply("empty.ply");
    ASSERT_EQ(empty.header.size(), 14u);
    EXPECT_EQ(empty.header[4], "element vertex 0");
    EXPECT_EQ(empty.header[11], "element face 0");
    // kavfin drops what plyfin did not write.
    plyini("STAN");
    quad(-0.5, -0.5, 0.5, 0.5, 0, 1);
    EXPECT_NE(ctx->graf3d.plyStore, nullptr);
    close_plot();
    EXPECT_EQ(ctx->graf3d.plyStore, nullptr);
    EXPECT_EQ(ctx->graf3d.plyEnabled, 0);
}

// A name the file-naming rule refuses keeps the polygons for a later plyfin.
TEST_F(PlyOutputTest, ARefusedNameKeepsTheCollection)
{
    filmod("BREAK");
    {
        std::ofstream taken("taken.ply");
        taken << "keep\n";
    }
    open_3d();
    plyini("STAN");
    quad(-0.5, -0.5, 0.5, 0.5, 0, 1);
    plyfin("taken.ply", "x");
    EXPECT_EQ(messages->take(), " <<<< Warning 169: Plotfile does exist in plyfin!\n");
    EXPECT_NE(ctx->graf3d.plyStore, nullptr);
    plyini("STAN");
    plyfin("free.ply", "x");
    EXPECT_EQ(messages->take(), "");
    close_plot();
    EXPECT_EQ(read_ply("free.ply").vertices.size(), 4u);
}

// What assimp finds in a file.
struct ReaderCounts {
    long vertices = -1, faces = -1;
};

ReaderCounts assimp_counts(const std::string &path)
{
    const test::ToolRun run = test::run_tool("assimp info '" + path + "' 2>&1");
    ReaderCounts c;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::sscanf(line.c_str(), "Vertices: %ld", &c.vertices);
        std::sscanf(line.c_str(), "Faces: %ld", &c.faces);
    }
    return c;
}

// The number of points and faces meshio reads, then the first, middle and
// last point as float32 values.
std::vector<double> meshio_numbers(const std::string &path)
{
    const test::ToolRun run = test::run_tool(
        "/usr/bin/python3 -c \"import meshio, sys\n"
        "m = meshio.read(sys.argv[1])\n"
        "p = m.points.astype('float32')\n"
        "print(len(p), sum(len(c.data) for c in m.cells))\n"
        "for k in (0, len(p) // 2, len(p) - 1): print(*(repr(float(v)) for v in p[k]))\" '" +
        path + "' 2>&1");
    std::vector<double> out;
    std::istringstream words(run.output);
    for (std::string w; words >> w;) out.push_back(std::strtod(w.c_str(), nullptr));
    EXPECT_EQ(out.size(), 11u) << run.output;
    return out;
}

TEST_F(PlyOutputTest, AssimpAndMeshioReadSurfacesAndSolids)
{
    if (!test::run_tool("command -v assimp").ok ||
        !test::run_tool("/usr/bin/python3 -c 'import meshio'").ok)
        GTEST_SKIP() << "assimp-utils or python3-meshio is not installed";
    // A 500 x 500 lit surface: merging must not be quadratic in the vertices.
    const int n = 500;
    std::vector<double> axis(n), zmat(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) axis[i] = 10.0 * i / (n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            zmat[static_cast<std::size_t>(i) * n + j] = 5 + 4 * std::sin(axis[i]) * std::cos(axis[j]);
    metafl("VIRT");
    imgfmt("RGB");
    kavini();
    messages->attach();
    ctx = test::record();
    ctx->kernel.protocolMode = 0;
    nograf();
    graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    plyini("STAN");
    surshd(axis.data(), n, axis.data(), n, zmat.data());
    plyfin("surface.ply", "surface");
    plyini("STAN");
    sphe3d(5, 5, 5, 3, 20, 10);
    plyfin("sphere.ply", "sphere");
    EXPECT_EQ(messages->take(), "");
    kavfin();

    for (const char *name : {"surface.ply", "sphere.ply"}) {
        SCOPED_TRACE(name);
        const PlyFile ply = read_ply(name);
        ASSERT_FALSE(ply.faces.empty());
        // assimp splits each face into triangles.
        long triangles = 0;
        for (const auto &f : ply.faces) triangles += static_cast<long>(f.size()) - 2;
        const ReaderCounts assimp = assimp_counts(name);
        EXPECT_EQ(assimp.faces, triangles);
        EXPECT_GT(assimp.vertices, 0);
        const std::vector<double> m = meshio_numbers(name);
        if (m.size() != 11u) continue;
        EXPECT_EQ(m[0], static_cast<double>(ply.vertices.size()));
        EXPECT_EQ(m[1], static_cast<double>(ply.faces.size()));
        const std::size_t last = ply.vertices.size() - 1;
        const std::size_t picks[3] = {0, ply.vertices.size() / 2, last};
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(m[2 + 3 * k + c], static_cast<float>(ply.vertices[picks[k]][c]));
    }
    const PlyFile surface = read_ply("surface.ply");
    EXPECT_EQ(surface.faces.size(), static_cast<std::size_t>((n - 1) * (n - 1)));
}

} // namespace
} // namespace kavrix
