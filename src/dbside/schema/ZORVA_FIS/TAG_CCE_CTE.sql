-- The fields a correction letter may change: the group and field of the event (GRUPO_SEFAZ,
-- CAMPO_SEFAZ), the group of the correction screen (GRUPO_CTE), the table and column of the CT-e
-- the correction writes (TABELA_CTE, CAMPO_CTE), whether the field still goes to the authority
-- (ENVIA_TAG_SEFAZ) and the group that must be corrected together with this one.
CREATE TABLE ZORVA_FIS.TAG_CCE_CTE (
    ID_TAG_CCE_CTE               NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                    VARCHAR2(100),
    GRUPO_SEFAZ                  VARCHAR2(30),
    CAMPO_SEFAZ                  VARCHAR2(30),
    GRUPO_CTE                    VARCHAR2(60),
    TABELA_CTE                   VARCHAR2(60),
    CAMPO_CTE                    VARCHAR2(60),
    ENVIA_TAG_SEFAZ              NUMBER(1),
    EXISTE_DEPENDECIA_GRUPO_CTE  NUMBER(1),
    NOME_GRUPO_CTE_DEPENDENCIA   VARCHAR2(60),
    ATIVO                        NUMBER(1),
    -- The value type of a plain field ("C" text, "D" date, "N" number) and the last day on which
    -- the authority accepts its corrections (empty: no end).
    TIPO                         VARCHAR2(1),
    DATA_FIM_VIGENCIA            DATE
);
