-- The fields of a shipping or receiving layout in file order (ORDEM). CAMPO names a column of
-- ZORVA_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC; FORMATO is the field's number, date or time mask, a
-- text whose length is the field's width, or, for a fixed-text field, the text itself.
CREATE TABLE ZORVA_VEN.LAYOUT_EXP_REC_CAMPOS (
    ID_LAYOUT_EXP_REC_CAMPOS   NUMBER(10) NOT NULL PRIMARY KEY,
    ID_LAYOUT_ARQUIVO_EXP_REC  NUMBER(10) NOT NULL,
    CAMPO                      VARCHAR2(60) NOT NULL,
    FORMATO                    VARCHAR2(200),
    ORDEM                      NUMBER(4) NOT NULL
);
CREATE INDEX ZORVA_VEN.IX_LAYOUT_EXP_REC_CAMPOS ON ZORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_ARQUIVO_EXP_REC, ORDEM);
