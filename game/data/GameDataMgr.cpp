/*
 * Fills each table from its XML file, then indexes the same row objects by id; the first failure
 * throws out of the constructor, so the later tables are not read.
 */
#include "game/data/GameDataMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/xml/XmlText.h"
#include "game/data/TableLoadError.h"
#include "game/data/XmlDataMgr.h"

namespace game {

GameDataMgr::GameDataMgr() {
    Load(stageData, stageDataDic);
    Load(zombieData, zombieDataDic);
    Load(zombieWavesData, zombieWavesDataDic);
    Load(plantData, plantDataDic);
}

template <class Table>
void GameDataMgr::Load(Table& table, Dic<typename Table::Row>& dic) {
    const std::string fileName(Table::kShape.document);
    table = XmlDataMgr::Instance().LoadData<Table>(fileName);
    dic.reserve(table.Rows().size());
    for (const auto& row : table.Rows()) {
        // emplace keeps the first row and returns false for a repeated id, which ends the load.
        if (!dic.emplace(row->id, row).second) {
            const std::string message = engine::xml::XmlText::Cat(
                {"配置表 ", fileName, ".xml 中 id ", std::to_string(row->id), " 重复"});
            engine::Log::Error(message);
            throw TableLoadError(message);
        }
    }
}

}  // namespace game
