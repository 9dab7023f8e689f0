-- Item types of the tax books (EFD): '00' goods for resale, '04' finished product, ...
CREATE TABLE ZORVA_FIS.TIPO_ITEM_EFD (
    ID_TIPO_ITEM_EFD  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO            VARCHAR2(2),
    DESCRICAO         VARCHAR2(60)
);
