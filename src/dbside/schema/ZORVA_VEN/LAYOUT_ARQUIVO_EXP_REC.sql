-- Layouts of the shipping and receiving files some clients get with their invoices. FORMATO is the
-- file's form: "T" text with commas, "P" text with semicolons, "F" fixed width, "J" a JSON array,
-- "E" a semicolon table with a header line. EXPEDICAO 1 marks a shipping layout.
CREATE TABLE ZORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (
    ID_LAYOUT_ARQUIVO_EXP_REC  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                  VARCHAR2(100),
    ATIVO                      NUMBER(1),
    EXPEDICAO                  NUMBER(1),
    FORMATO                    VARCHAR2(1)
);
