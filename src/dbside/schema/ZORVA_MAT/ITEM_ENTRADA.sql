-- Items of entry notes, tied to the NF-e item they became.
CREATE TABLE ZORVA_MAT.ITEM_ENTRADA (
    ID_ITEM_ENTRADA  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ITEM_NOTA     NUMBER(10),
    -- The entry note, material and quantity the retained ICMS ST control draws on.
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10),
    CODIGO_MATERIAL  NUMBER(10),
    QUANTIDADE       NUMBER(15,4)
);
