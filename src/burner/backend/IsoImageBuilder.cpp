/*
 * Collects order folders in a libisofs tree and turns that tree into a stream for libburn. An
 * optional importSession() comes first, addLayout() then changes the tree, and createSource() lays
 * it out for a given start block. They share m_image, which stays null when the constructor fails;
 * later calls then do nothing and m_error keeps the constructor's reason.
 */
#include "backend/IsoImageBuilder.h"
#include "backend/BurnHeaders.h"
#include "backend/BurnLibrary.h"

#include <QFile>
#include <QFileInfo>

IsoImageBuilder::IsoImageBuilder()
{
    QString error;
    if (!BurnLibrary::initialize(&error)) {
        m_error = error;
        return;
    }
    const int result = iso_image_new(nullptr, &m_image);
    if (result < 0) {
        m_image = nullptr;
        fail(QStringLiteral("The disc image cannot be created"), result);
    }
}

IsoImageBuilder::~IsoImageBuilder()
{
    if (m_image)
        iso_image_unref(m_image);
}

// The result is false in every case, so that a bool method can end with this call in one
// statement.
bool IsoImageBuilder::fail(const QString& what, int code)
{
    m_error = what + QStringLiteral(": ") + BurnLibrary::isoErrorText(code);
    return false;
}

bool IsoImageBuilder::importSession(iso_data_source* source, quint32 startBlock)
{
    if (!m_image)
        return false;
    IsoReadOpts* options = nullptr;
    int result = iso_read_opts_new(&options, 0);
    if (result < 0)
        return fail(QStringLiteral("The earlier session cannot be read"), result);
    iso_read_opts_set_start_block(options, startBlock);
    result = iso_image_import(m_image, source, options, nullptr);
    iso_read_opts_free(options);
    if (result < 0)
        return fail(QStringLiteral("The earlier session cannot be read"), result);
    // Makes createSource() produce an appendable image, which refers to the files already on the
    // medium instead of writing them again.
    m_imported = true;
    return true;
}

// A failure partway leaves the folders added so far in the tree. For two orders `onFile` gets (1,
// 6) up to (6, 6).
bool IsoImageBuilder::addLayout(const DiscLayout& layout, const std::function<void(int, int)>& onFile)
{
    if (!m_image)
        return false;
    IsoDir* root = iso_image_get_root(m_image);
    const int total = int(layout.files().size());
    int done = 0;
    for (const DiscOrder& order : layout.orders()) {
        const QByteArray id = QFile::encodeName(order.id());
        IsoNode* earlier = nullptr;
        // libisofs refuses a second node of the same name, so the older folder goes first, with
        // all its content.
        if (iso_dir_get_node(root, id.constData(), &earlier) == 1)
            iso_node_remove_tree(earlier, nullptr);
        IsoDir* folder = nullptr;
        int result = iso_tree_add_new_dir(root, id.constData(), &folder);
        if (result < 0)
            return fail(QStringLiteral("The folder %1 cannot be added").arg(order.id()), result);
        for (const QString& name : DiscOrder::fileNames()) {
            // The file itself, never a link to it.
            const QFileInfo info(order.sourcePath(name));
            const QString path = info.canonicalFilePath();
            // canonicalFilePath() is empty for a file that does not exist.
            if (path.isEmpty() || !info.isFile()) {
                m_error = QStringLiteral("The order file %1 is missing").arg(order.sourcePath(name));
                return false;
            }
            IsoNode* node = nullptr;
            // The name is given explicitly, since a resolved link may end at a file called
            // something else.
            result = iso_tree_add_new_node(m_image, folder, QFile::encodeName(name).constData(),
                                           QFile::encodeName(path).constData(), &node);
            if (result < 0)
                return fail(QStringLiteral("The order file %1 cannot be added").arg(order.sourcePath(name)), result);
            if (onFile)
                onFile(++done, total);
        }
    }
    return true;
}

QStringList IsoImageBuilder::rootNames() const
{
    QStringList names;
    if (!m_image)
        return names;
    IsoDirIter* children = nullptr;
    if (iso_dir_get_children(iso_image_get_root(m_image), &children) < 0)
        return names;
    IsoNode* node = nullptr;
    // decodeName() reverses the encodeName() of addLayout(), so the names compare equal to order
    // ids.
    while (iso_dir_iter_next(children, &node) == 1)
        names.append(QFile::decodeName(iso_node_get_name(node)));
    iso_dir_iter_free(children);
    return names;
}

burn_source* IsoImageBuilder::createSource(quint32 startBlock, QByteArray* header)
{
    if (!m_image)
        return nullptr;
    IsoWriteOpts* options = nullptr;
    int result = iso_write_opts_new(&options, 0);
    if (result < 0) {
        fail(QStringLiteral("The disc image cannot be prepared"), result);
        return nullptr;
    }
    iso_write_opts_set_iso_level(options, 3);
    iso_write_opts_set_rockridge(options, 1);
    iso_write_opts_set_joliet(options, 1);
    iso_write_opts_set_replace_mode(options, 1, 1, 1, 1);
    iso_write_opts_set_appendable(options, m_imported ? 1 : 0);
    // Block addresses inside the image count from the start of the medium, so libisofs must know
    // where the stream will lie.
    iso_write_opts_set_ms_block(options, startBlock);
    if (header) {
        // A header that already has this size keeps its content, the blocks read from the medium.
        header->resize(HeaderBytes);
        iso_write_opts_set_overwrite_buf(options, reinterpret_cast<uint8_t*>(header->data()));
    }
    burn_source* source = nullptr;
    result = iso_image_create_burn_source(m_image, options, &source);
    // The stream no longer needs the options once it is created.
    iso_write_opts_free(options);
    if (result < 0) {
        fail(QStringLiteral("The disc image cannot be prepared"), result);
        return nullptr;
    }
    return source;
}
