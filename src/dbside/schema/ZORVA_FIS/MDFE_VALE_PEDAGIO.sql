-- The toll vouchers of a manifest's trip. TIPO: 01 TAG, 02 coupon, 03 card; COMBINACAO_VEICULAR
-- the vehicle combination (axle category) the voucher was bought for.
CREATE TABLE ZORVA_FIS.MDFE_VALE_PEDAGIO (
    ID_MDFE_VALE_PEDAGIO           NUMBER(10) NOT NULL PRIMARY KEY,
    ID_MDFE                        NUMBER(10) NOT NULL,
    VALE_PEDAGIO_FORNECEDOR_CNPJ   VARCHAR2(14),
    VALE_PEDAGIO_RESPONSAVEL_CNPJ  VARCHAR2(14),
    VALE_PEDAGIO_NUM_COMPROVANTE   VARCHAR2(20),
    VALOR                          NUMBER(13,2),
    TIPO                           VARCHAR2(2),
    COMBINACAO_VEICULAR            NUMBER(2)
);
