-- Order categories of the coupons, with the sales intermediary (marketplace) they use.
CREATE TABLE ZORVA_PDV.CATEGORIA_PEDIDO (
    SEQUENCIAL_CATEGORIA_PEDIDO   NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                     VARCHAR2(100),
    UTILIZA_INTERMEDIADOR         NUMBER(1),
    CNPJ_INTERMEDIADOR            VARCHAR2(14),
    IDENTIFICACAO_PERFIL          VARCHAR2(60)
);
