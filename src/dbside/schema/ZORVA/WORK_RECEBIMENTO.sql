-- The titles of the settlement being made on the settlement screen, one row per title, with the
-- values due at the base date. Private to the connection, so two screens never share their rows.
CREATE GLOBAL TEMPORARY TABLE ZORVA.WORK_RECEBIMENTO (
    SEQUENCIAL_MOVIMENTO_BANCARIO  NUMBER,
    SEQUENCIAL_CHEQUE_PRE          NUMBER,
    SEQUENCIAL_TITULO_RECEBER      NUMBER,
    CONTA_ACRESCIMO1               NUMBER,
    CODIGO_TIPO_BAIXA              NUMBER(3),
    VALOR_BRUTO                    NUMBER(12,2),
    VALOR_LIQUIDO                  NUMBER(12,2),
    ACRESCIMO1                     NUMBER(8,2),
    ACRESCIMO2                     NUMBER(8,2),
    DESCONTO1                      NUMBER(8,2),
    DESCONTO2                      NUMBER(8,2),
    DATA                           DATE,
    CONTA_ACRESCIMO2               NUMBER,
    CONTA_DESCONTO1                NUMBER,
    CONTA_DESCONTO2                NUMBER,
    OBSERVACAO                     VARCHAR2(512)
) ON COMMIT PRESERVE ROWS;
