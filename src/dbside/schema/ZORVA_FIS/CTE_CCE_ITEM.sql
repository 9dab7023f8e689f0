-- The corrected fields of a correction letter: the field (TAG_CCE_CTE), the value before and
-- after, the position of the corrected item within its group and whether the item goes to the
-- tax authority (ENVIA_TAG_SEFAZ 1) or only corrects the CT-e's rows.
CREATE TABLE ZORVA_FIS.CTE_CCE_ITEM (
    ID_CTE_CCE_ITEM       NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CTE_CCE            NUMBER(10) NOT NULL,
    DATA_CRIACAO          DATE,
    USUARIO_CRIACAO       VARCHAR2(30),
    ID_TAG_CCE_CTE        NUMBER(10) NOT NULL,
    VALOR_ALTERADO        VARCHAR2(500),
    NUMERO_ITEM_ALTERADO  NUMBER(3),
    VALOR_OLD             VARCHAR2(600),
    ID_ITEM_ALTERADO      NUMBER(10),
    ENVIA_TAG_SEFAZ       NUMBER(1)
);
CREATE INDEX ZORVA_FIS.IX_CTE_CCE_ITEM_CCE ON ZORVA_FIS.CTE_CCE_ITEM (ID_CTE_CCE);
